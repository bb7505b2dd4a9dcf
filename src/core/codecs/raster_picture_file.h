#pragma once

#include "codecs/cost/decode_budget.h"
#include "codecs/picture_file_bytes.h"
#include "codecs/picture_loader.h"

#include <QFile>

namespace tavro {

// Loads the JPEG, BMP, ICO, GIF, PNG, WebP or TIFF file open in `file` (format told by
// its content, named `path` for the picture and its messages; an animation's first
// frame) decoded just large enough to cover `displaySize`, upright, in sRGB. Refused
// from its headers when decoding it would cost more than a decode of that size may; the
// decode runs within `budget`.
PictureLoadResult loadRasterPicture(QFile& file, const QString& path, QSize displaySize,
                                    DecodeBudget& budget);

} // namespace tavro
