#include "sheet_options.h"

namespace tavro {

void chooseCellSize(Application&, int) {}
void chooseSheetWidth(Application&, int) {}
void chooseSpacing(Application&, int) {}
void choosePictureFrame(Application&, int) {}
void chooseCaptionBackground(Application&, int) {}

} // namespace tavro
