#pragma once

namespace tavro {

class Application;
class ViewerWindow;

// The number the number label shows ("  N0. 12" and "  NO.12" both give 12); 0 when
// it holds none, so stepping then starts from the first tile.
int shownNumber(const ViewerWindow& viewer);

// A left click: the next tile that exists, or "最後の画像です。" past the last.
void stepForward(Application& app);
// A right click: the previous tile that exists, or "最初の画像です。..." before the first.
void stepBack(Application& app);

} // namespace tavro
