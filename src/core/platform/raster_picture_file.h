#pragma once

#include "decode_budget.h"
#include "picture_loader.h"

#include <memory>

namespace tavro {

// Loads a JPEG, BMP, ICO or GIF file (format told by its content) decoded just large
// enough to cover `displaySize`, upright. The picture decodes its file again when a
// larger image is asked for. Every decode, then and later, runs within `budget`.
PictureLoadResult loadRasterPicture(const QString& path, QSize displaySize,
                                    const std::shared_ptr<DecodeBudget>& budget);

// The file decoded again at exactly `uprightSize` (null: natural size); a null image
// when it cannot be, or would cost more than a decode may.
QImage decodeRasterPicture(const QString& path, QSize uprightSize, DecodeBudget& budget);

} // namespace tavro
