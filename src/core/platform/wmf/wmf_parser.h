#pragma once

#include "wmf_commands.h"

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
};

// Checks the headers and every record's framing and contents; nullopt and a short
// reason when anything is out of bounds.
std::optional<ParsedMetafile> parseMetafile(QByteArrayView bytes, QString* error);

} // namespace tavro::wmf
