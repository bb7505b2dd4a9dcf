#pragma once

#include "codecs/cost/decode_budget.h"
#include "codecs/picture_loader.h"

#include <QByteArrayView>
#include <QFile>

namespace tavro {

// Whether a file's first bytes open a Windows metafile: the placeable key, or a
// plain metafile header (memory or disk type, header of nine words, version 1 or 3).
bool looksLikeMetafile(QByteArrayView head);

// How large a metafile is played for the screen: at most its natural size (a tile's own
// picture, which exports may take whole), or as large as the screen's pixels ask.
enum class MetafileReach
{
    NaturalSize,
    BeyondNatural,
};

// Loads the metafile open in `file` (named `path` for the picture and its messages),
// rendered just large enough to cover `displaySize`; parsing and drawing run within
// `budget`, the drawing within the screen's budget.
PictureLoadResult loadMetafile(QFile& file, const QString& path, QSize displaySize,
                               DecodeBudget& budget,
                               MetafileReach reach = MetafileReach::NaturalSize);

// Plays the metafile open in `file` at exactly `size`, larger than its natural size too
// (a print), bounded as a full-resolution picture is.
PictureLoadResult playMetafileAt(QFile& file, const QString& path, QSize size,
                                 DecodeBudget& budget);

} // namespace tavro
