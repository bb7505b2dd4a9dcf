/*
 * Loads pictures bundled as Qt resources and decodes them with readBuiltInPng. The preview is
 * decoded once, on first use, into a function-local static; the colour chart is decoded afresh on
 * every call.
 */
#include "builtin_pictures.h"

#include "builtin_png.h"

#include <QFile>

namespace tavro {
namespace {

QImage builtInImage(const QString& resource)
{
    QFile file(resource);
    file.open(QIODevice::ReadOnly);
    return readBuiltInPng(file.readAll());
}

} // namespace

Picture builtInPreview()
{
    static const Picture preview = Picture::fromImage(
        builtInImage(QStringLiteral(":/tavro/builtin-preview.png")), QStringLiteral("built-in"));
    return preview;
}

QImage colourChartImage()
{
    return builtInImage(QStringLiteral(":/tavro/colour-chart.png"));
}

} // namespace tavro
