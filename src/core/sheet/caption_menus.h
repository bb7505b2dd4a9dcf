#pragma once

namespace tavro {

class Application;

// The caption menu of the main window.
void chooseCaptionKind(Application& app, int index);     // m11
void showAllCaptions(Application& app);                  // m11x
void chooseAlbumTitle(Application& app, int index);      // al11
void chooseCaptionBorder(Application& app, int index);   // m131
void chooseCaptionFontSize(Application& app, int index); // m141

} // namespace tavro
