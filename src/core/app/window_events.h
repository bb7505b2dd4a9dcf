#pragma once

namespace tavro {

class SheetWindow;

// What the mouse and keyboard do on the sheet window: dragging the sheet, raising
// and editing captions, editing the album title, selecting a tile, and the timer
// that lowers the window after a screen capture.
void connectSheetInteraction(SheetWindow& sheet);

} // namespace tavro
