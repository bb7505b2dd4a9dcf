#include "caption_menus.h"

namespace tavro {

void chooseCaptionKind(Application&, int) {}
void showAllCaptions(Application&) {}
void chooseAlbumTitle(Application&, int) {}
void chooseCaptionBorder(Application&, int) {}
void chooseCaptionFontSize(Application&, int) {}

} // namespace tavro
