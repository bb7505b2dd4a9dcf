#pragma once

#include "base/colour.h"
#include "base/numbers.h"

namespace tavro {

// The 80 swatches of the colour window: five rows of sixteen.
constexpr int SwatchCount = 80;
constexpr int SwatchesPerRow = 16;

// Colour of swatch 0..79: the palette above row 0, then rows of reds, greens, blues
// and warm greys running towards pale.
Colour swatchColour(int index);

// Top of swatch row 0..4, twips.
Twips swatchRowTop(int row);

} // namespace tavro
