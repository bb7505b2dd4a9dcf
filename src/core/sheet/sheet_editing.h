#pragma once

namespace tavro {

class Application;

enum class Direction
{
    Right,
    Left,
    Up,
    Down
};

// The move group and the delete buttons of the main window.
void moveTarget(Application& app, Direction direction);
void sheetToOrigin(Application& app);      // "原点"
void deleteSelectedTile(Application& app); // "表示消去"
void clearSheet(Application& app);         // "全消去"

} // namespace tavro
