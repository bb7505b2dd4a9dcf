#pragma once

#include "base/colour.h"
#include "base/numbers.h"
#include "services/services.h"

namespace tavro {

class Application;
class PictureBox;

// Opens the colour window (modeless); what a pick colours depends on `midasicol`.
void openColourWindow(Application& app);

// Gives the picked colour to the captions and the album title (caption mode, which
// the pick ends) or to the backgrounds, then discards the colour window. No colour
// (-1) changes no target.
void pickColour(Application& app, Colour colour);

// The colour `box` shows at (x, y) twips of its own: what was drawn on it, over its
// picture from the top-left corner, over its back colour; no colour outside the box.
Colour displayedColour(const PictureBox& box, Twips x, Twips y, const ScreenGeometry& screen);

} // namespace tavro
