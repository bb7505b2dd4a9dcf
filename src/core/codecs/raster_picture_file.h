#pragma once

#include "codecs/cost/decode_budget.h"
#include "codecs/picture_loader.h"

#include <QFile>

namespace tavro {

// The largest raster picture file read: refused beyond it before anything is read.
inline constexpr qint64 kMaxRasterFileBytes = qint64(128) << 20;

// Loads the JPEG, BMP, ICO or GIF file open in `file` (format told by its content,
// named `path` for the picture and its messages) decoded just large enough to cover
// `displaySize`, upright. Refused from its headers when decoding it would cost more
// than a decode of that size may; the decode runs within `budget`.
PictureLoadResult loadRasterPicture(QFile& file, const QString& path, QSize displaySize,
                                    DecodeBudget& budget);

} // namespace tavro
