#pragma once

#include "collage/collage.h"

namespace tavro {

class Application;

// The collage the windows show now. The tiles' photo files stay unknown: where they are
// and what size and time they have is looked up when the collage is saved.
Collage captureCollage(Application& app);

// Makes the windows show `collage`: tiles and captions that it lacks are destroyed,
// those it has are made or set, and the sheet, the title and the options follow it.
// Nothing is decoded: the tiles take the collage's pictures as they are.
void applyCollage(Application& app, const Collage& collage);

} // namespace tavro
