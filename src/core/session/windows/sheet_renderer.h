#pragma once

#include "pictures/tile_decode.h"

#include <QImage>
#include <QRect>
#include <QRectF>

class QPainter;

namespace tavro {

class Control;
class SheetWindow;
struct TwipsScale;

// The sheet as the screen shows it: back colour, run-time drawing, then the visible
// tiles, captions and album title in stacking order. The desktop canvas paints with it
// and the album capture reads colours from it, so both see the same pixels.

// The box of an element lying on the sheet, in sheet pixels. Edges are rounded one by
// one so that elements that touch in twips touch on screen.
QRect sheetPixelRect(const Control& element, const TwipsScale& scale);

// Paints the part `sheetRectTwips` (sheet coordinates) of the sheet into the painter's
// device, the rectangle's corner at the device's origin. Nothing is painted where the
// rectangle lies outside the sheet. Elements outside the rectangle cost no drawing. On
// screen (`TileDecode::Later`) the tiles within a window's size around the rectangle
// are decoded ahead, for the scroll that comes next.
void renderSheet(QPainter& painter, const SheetWindow& sheet, const QRectF& sheetRectTwips,
                 const TwipsScale& scale, TileDecode decode);

// The pixels `pixelRect` (sheet pixels) of the sheet, every tile drawn. Points outside
// the sheet stay fully transparent: the screen shows no sheet there.
QImage renderSheetImage(const SheetWindow& sheet, const QRect& pixelRect, const TwipsScale& scale);

// The front-most visible tile, caption or title under a pixel of the sheet, or null where
// the sheet itself shows.
Control* lightElementAt(const SheetWindow& sheet, QPoint sheetPixel, const TwipsScale& scale);

} // namespace tavro
