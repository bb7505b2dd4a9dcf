#pragma once

#include "picture_loader.h"

namespace tavro {

// Loads a JPEG, BMP, ICO or GIF file (format told by its content) decoded just large
// enough to cover `displaySize`, upright. The picture decodes its file again when a
// larger image is asked for.
PictureLoadResult loadRasterPicture(const QString& path, QSize displaySize);

// The file decoded again at exactly `uprightSize` (null: natural size); a null image
// when it cannot be.
QImage decodeRasterPicture(const QString& path, QSize uprightSize);

} // namespace tavro
