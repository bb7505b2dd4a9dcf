#pragma once

#include "services/services.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tavro {

// Where windows that the system places open: outer corners in twips, on whole pixels
// so that a window's state tells where it really is. Both keep to the screen's work
// area, its top left corner where the window is larger.

// Centred in the work area.
QPointF centredPlace(const QSizeF& window, const ScreenGeometry& screen);

// Beside `neighbour`, to its right or else to its left, top edges level, when the work
// area has room; otherwise where it covers the least of the neighbour's width.
QPointF placeBeside(const QSizeF& window, const QRectF& neighbour, const ScreenGeometry& screen);

} // namespace tavro
