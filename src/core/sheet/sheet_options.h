#pragma once

namespace tavro {

class Application;

// Option menus that set how the sheet and its elements look.
void chooseCellSize(Application& app, int index);     // m21
void chooseSheetWidth(Application& app, int index);   // scwid11
void chooseSpacing(Application& app, int index);      // m221
void choosePictureFrame(Application& app, int index); // m711

} // namespace tavro
