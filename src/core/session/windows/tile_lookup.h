#pragma once

#include "base/picture.h"

#include <optional>

namespace tavro {

class Application;

// The tiles of the sheet that the viewer, the slideshow and the clipboard can take a
// picture from.

// The picture of tile `index` when the viewer can show it: the tile exists (the
// template, index 0, does not count) and its picture can be measured.
std::optional<Picture> showablePicture(Application& app, int index);

// The picture of the selected tile; the empty picture when there is none to show.
Picture selectedTilePicture(Application& app);

} // namespace tavro
