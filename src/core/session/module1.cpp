/*
 * Copies the layout values in from the settings reader as one array, in record order, and turns
 * every field of the shared module into one JSON object keyed by the field's own name.
 */
#include "module1.h"

#include "base/numbers.h"

#include <QJsonArray>

namespace tavro {
// Index 0 is topmargin and index 4 is midasiy. This is the same order that layoutValues() returns
// and that the settings file keeps its records in.
void Module1::setLayoutValues(const LayoutValues& values)
{
    topmargin = values[0];
    xgap = values[1];
    ygap = values[2];
    midasix = values[3];
    midasiy = values[4];
}

QJsonObject Module1::dump() const
{
    QJsonObject out;
    out[QStringLiteral("topmargin")] = topmargin;
    out[QStringLiteral("xgap")] = xgap;
    out[QStringLiteral("ygap")] = ygap;
    out[QStringLiteral("midasix")] = midasix;
    out[QStringLiteral("midasiy")] = midasiy;
    QJsonArray labels;
    for (const QString& label : reclabel)
        labels.append(label);
    out[QStringLiteral("reclabel")] = labels;
    out[QStringLiteral("imagefolder")] = imagefolder;
    out[QStringLiteral("savefolder")] = savefolder;
    out[QStringLiteral("foldermode")] = foldermode;
    // The free-size box may be unset, and dynamicJson decides how an unset box is written.
    out[QStringLiteral("screenw")] = dynamicJson(screenw);
    out[QStringLiteral("screenh")] = dynamicJson(screenh);
    out[QStringLiteral("titlesel")] = titlesel;
    out[QStringLiteral("titleshown")] = titleshown;
    out[QStringLiteral("sheetw")] = sheetw;
    out[QStringLiteral("sheeth")] = sheeth;
    return out;
}

} // namespace tavro
