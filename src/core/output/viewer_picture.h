#pragma once

#include "base/picture.h"

namespace tavro {

class Application;

// The picture of the viewer's `Image1`; empty when the viewer shows none or was never
// opened.
Picture viewerPicture(Application& app);
// True when the viewer has a picture to give; otherwise says so and gives false.
bool hasViewerPicture(Application& app);

} // namespace tavro
