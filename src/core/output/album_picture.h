#pragma once

#include "base/picture.h"

namespace tavro {

// The album as a picture: `paintedRows`, the top rows that hold what the window showed
// of the sheet, on an album of `albumSize` pixels that is `back` below them. A sheet
// far taller than the window gives an album of mostly back colour, so only those rows
// are kept; the full pixels (an export, the viewer at natural size) are rendered when
// the picture store is asked for them, like the full resolution of a photo. Source
// "album".
Picture albumPicture(const QImage& paintedRows, QSize albumSize, QRgb back);

} // namespace tavro
