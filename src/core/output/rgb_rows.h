#pragma once

#include <QImage>

namespace tavro {

// Row-wise writes into 24-bit images (Format_RGB888), as fast as copying memory.

// `rect` (clipped to the image) takes `colour`.
void fillRgbRows(QImage& image, const QRect& rect, QRgb colour);
// `part`, also 24-bit, lands with its corner at `at`; it must lie inside the image.
void copyRgbRows(QImage& image, QPoint at, const QImage& part);

} // namespace tavro
