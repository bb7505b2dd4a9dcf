#pragma once

namespace tavro {

class Application;

// "１画像拡大": the selected tile's picture, enlarged in the viewer.
void openViewer(Application& app);
// "一枚表示画像サイズ": display-size mode 0..5; the picture already shown takes the
// mode's box at once.
void chooseDisplaySize(Application& app, int mode);
// "一枚画像表示備考": which information labels the viewer shows.
void chooseRemarkMode(Application& app, int item);

// The number label's caption for the selected tile, as opening and the slideshow's
// start write it.
void showSelectedNumber(Application& app);

} // namespace tavro
