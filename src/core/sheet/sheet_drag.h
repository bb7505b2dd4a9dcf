#pragma once

#include "base/numbers.h"

namespace tavro {

class SheetWindow;

// Dragging the whole sheet: the press records where the sheet stood and which point
// of it was grabbed; the drop moves the sheet so that point lies under the pointer.
void recordDragOrigin(SheetWindow& sheet, Twips sheetX, Twips sheetY);
void recordDragOriginOnTile(SheetWindow& sheet, int tile, Twips x, Twips y);
void beginSheetDrag(SheetWindow& sheet, int buttons);

// The wheel scrolls the sheet as a document scrolls (wheel units: 120 a notch, positive
// away from the user and to the left): 60 pixels a notch, no further than where the
// sheet's edge meets the window's, and never pulling back a sheet that a drag left
// beyond that.
void scrollSheet(SheetWindow& sheet, int wheelX, int wheelY);

// The drop targets; each receives the pointer in its own coordinates.
void dropOnWindow(SheetWindow& sheet, Twips windowX, Twips windowY);
void dropOnSheet(SheetWindow& sheet, Twips sheetX, Twips sheetY);
void dropOnTile(SheetWindow& sheet, int tile, Twips x, Twips y);

} // namespace tavro
