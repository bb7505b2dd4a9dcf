#pragma once

#include "base/picture.h"

#include <optional>

namespace tavro {

class Application;

// A tile the viewer shows: its index and its picture.
struct ShowableTile
{
    int index = 0;
    Picture picture;
};

// The first tile from `index` on, going by `step` (+1 or -1) within 1..maxid, that the
// viewer can show. Deleted tiles, pictures without a size and pictures whose file
// could not be decoded at the size the viewer draws them are passed over; each file
// passed over for that is named in a message, once.
std::optional<ShowableTile> findShowableTile(Application& app, int index, int step);
// The same without messages: what the viewer is about to show, to be decoded ahead.
std::optional<ShowableTile> peekShowableTile(Application& app, int index, int step);

// Names the file of `picture` in a message, unless it was named already.
void reportUndecodable(Application& app, const Picture& picture, const QString& reason);

} // namespace tavro
