#include "sheet_editing.h"

namespace tavro {

void moveTarget(Application&, Direction) {}
void sheetToOrigin(Application&) {}
void deleteSelectedTile(Application&) {}
void clearSheet(Application&) {}

} // namespace tavro
