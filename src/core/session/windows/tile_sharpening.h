#pragma once

namespace tavro {

class Application;

// Asks the picture store for sharper pictures of the placed tiles whose own picture falls
// short of the screen's pixels now (`Application::devicePixelRatio`): the scaling rose
// since they were placed, tiles came from a collage made on a plainer screen, or a
// drawing was placed beyond its natural size. The tiles in the sheet window's view go
// first. The tiles themselves, the layout and the collage do not change.
void sharpenPlacedTiles(Application& app);

} // namespace tavro
