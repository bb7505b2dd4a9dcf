#pragma once

#include "platform/numbers.h"

#include <QPoint>
#include <QPointF>
#include <QString>

namespace tavro {
class Control;
class SheetWindow;
} // namespace tavro

namespace tavro::desktop {

// The front-most visible tile, caption or title under a point of the sheet (sheet
// pixels), or null where the sheet itself shows.
Control* lightElementAt(const SheetWindow& sheet, QPoint sheetPixel, double twipsPerPixelX,
                        double twipsPerPixelY);

// A point given in sheet twips, relative to `control` (the sheet itself, or an element
// lying on it), as the control's mouse events report it.
QPointF relativeTo(const SheetWindow& sheet, const Control& control, QPointF sheetTwips);

} // namespace tavro::desktop
