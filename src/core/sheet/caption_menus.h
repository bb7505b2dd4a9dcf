#pragma once

namespace tavro {

class Application;

// The caption menu of the main window.
void chooseCaptionKind(Application& app, int index);     // m11
void showAllCaptions(Application& app);                  // m11x
void chooseAlbumTitle(Application& app, int index);      // al11
void chooseCaptionBorder(Application& app, int index);   // m131
void chooseCaptionFontSize(Application& app, int index); // m141

// Shows the title dialog modal, then gives its title text, font size and font name to
// the album title; a size or name that cannot be applied is reported.
void applyTitleDialog(Application& app);

} // namespace tavro
