#pragma once

namespace tavro {

class SheetWindow;

// A double-click on tile k makes it the selection of the main window, whose move,
// delete, viewer and clipboard commands then act on it, and previews its picture.
void selectTile(SheetWindow& sheet, int tile);

} // namespace tavro
