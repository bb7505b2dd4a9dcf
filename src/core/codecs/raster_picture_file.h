#pragma once

#include "codecs/cost/decode_budget.h"
#include "codecs/picture_loader.h"

namespace tavro {

// Loads a JPEG, BMP, ICO or GIF file (format told by its content) decoded just large
// enough to cover `displaySize`, upright. Refused from its headers when decoding it
// would cost more than a decode of that size may; the decode runs within `budget`.
PictureLoadResult loadRasterPicture(const QString& path, QSize displaySize, DecodeBudget& budget);

} // namespace tavro
