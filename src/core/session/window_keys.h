#pragma once

namespace tavro {

class Application;

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyF1 = 112;
constexpr int KeyF2 = 113;

// F1 brings the main window back, F2 the sheet window; other keys do nothing here.
void switchWindowByKey(Application& app, int keyCode);

} // namespace tavro
