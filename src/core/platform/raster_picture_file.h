#pragma once

#include "picture_loader.h"

namespace tavro {

// Loads a JPEG, BMP, ICO or GIF file (format told by its content) decoded just large
// enough to cover `displaySize`, upright.
PictureLoadResult loadRasterPicture(const QString& path, QSize displaySize);

} // namespace tavro
