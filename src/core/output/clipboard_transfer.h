#pragma once

namespace tavro {

class Application;

// "クリップボードへ転送", entry 0, 1 or 2: the selected tile's picture or the viewer's
// picture onto the clipboard at their own pixel size, or the sheet window lifted for a
// screen capture that its timer undoes.
void sendToClipboard(Application& app, int entry);
// "クリップボードから一枚画像フォームへ取込み": the clipboard's picture into the viewer.
void takeFromClipboard(Application& app);

// The sheet window's timer, once the screen-capture entry has lifted the window and
// switched it on: the window comes down by the lift again, from wherever it then is, and
// the timer switches itself off.
void lowerSheetWindow(Application& app);

// Key code of PrintScreen.
inline constexpr int KeyPrintScreen = 44;
// Ctrl+PrintScreen in the sheet window, where no screenshot tool takes the key first:
// the window's client area as it shows it goes onto the clipboard, as the screen
// capture the screen-capture entry asks for would.
void copyShownSheet(Application& app);

} // namespace tavro
