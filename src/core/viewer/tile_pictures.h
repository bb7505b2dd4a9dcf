#pragma once

#include "platform/picture.h"

#include <optional>

namespace tavro {

class Application;

// A tile the viewer shows: its index and its picture.
struct ShowableTile
{
    int index = 0;
    Picture picture;
};

// The picture of tile `index` when the viewer can show it: the tile exists (the
// template, index 0, does not count) and its picture can be measured.
std::optional<Picture> showablePicture(Application& app, int index);

// The first tile from `index` on, going by `step` (+1 or -1) within 1..maxid, that the
// viewer can show. Deleted tiles and pictures without a size are passed over.
std::optional<ShowableTile> findShowableTile(Application& app, int index, int step);

// The picture of the selected tile; the empty picture when there is none to show.
Picture selectedTilePicture(Application& app);

} // namespace tavro
