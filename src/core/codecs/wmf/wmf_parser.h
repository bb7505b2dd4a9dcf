#pragma once

#include "wmf_commands.h"
#include "wmf_limits.h"

#include <QByteArrayView>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace tavro::wmf {

struct ParsedMetafile
{
    bool placeable = false;
    QRect boundingBox; // placeable only, logical units, normalized
    int unitsPerInch = 0;
    int objectCount = 0; // as the header declares it
    std::vector<Command> commands;
    qint64 heldBytes = 0; // memory the parsed records hold, bitmaps included
};

// Checks the headers and every record's framing and contents; nullopt, a short reason
// and its kind when anything is out of bounds.
std::optional<ParsedMetafile> parseMetafile(QByteArrayView bytes, QString* error,
                                            Refusal* refusal = nullptr);

// The most parsing a file of `fileBytes` can hold at once (the vector of records grows
// by doubling), before it is parsed.
qint64 parseBytesBound(qint64 fileBytes);

} // namespace tavro::wmf
