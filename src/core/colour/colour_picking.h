#pragma once

#include "base/colour.h"
#include "base/numbers.h"
#include "services/services.h"

namespace tavro {

class Application;
class PictureBox;

// Opens the colour window (modeless); what a pick colours depends on `midasicol`.
void openColourWindow(Application& app);

// "背景色" of the caption menu (m121): item 0 makes the captions opaque and opens the
// colour window in caption mode, whose pick colours them and the album title; item 1
// makes them see-through.
void chooseCaptionBackground(Application& app, int index);

// Gives the picked colour to the captions and the album title (caption mode, which
// the pick ends) or to the backgrounds, then discards the colour window. No colour
// (-1) changes no target.
void pickColour(Application& app, Colour colour);

// What a click on the colour window picks: swatch `index`; the chart where the last
// press on it was (`pressOnChart` records it); the window's own grey around them.
void pickSwatch(Application& app, int index);
void pressOnChart(Application& app, Twips x, Twips y);
void pickFromChart(Application& app);
void pickWindowColour(Application& app);

// The colour `box` shows at (x, y) twips of its own: what was drawn on it, over its
// picture from the top-left corner, over its back colour; no colour outside the box.
Colour displayedColour(const PictureBox& box, Twips x, Twips y, const ScreenGeometry& screen);

} // namespace tavro
