#pragma once

#include "base/picture.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace tavro {

// Sharper pictures of tiles, made when the screen's scaling rose above what a tile's own
// picture was decoded for: drawn in its place, never saved nor exported (the tile keeps
// its own picture, which the collage file and the undo history hold, so that changing
// screens is no step of the collage). One is kept while some copy of its tile's picture
// is. Any thread.
class SharperTiles
{
public:
    // The picture to draw for the tile picture `own`: its sharper one, else itself.
    Picture shownFor(const Picture& own) const;
    // `own` is the tile picture's serial and lifetime (`Picture::lifetime`).
    void keep(quint64 ownSerial, std::weak_ptr<const void> own, const Picture& sharper);
    void drop(const Picture& own);
    // Forgets the sharper pictures of tile pictures no longer held anywhere.
    void dropExpired();
    int count() const;

private:
    struct Entry
    {
        std::weak_ptr<const void> own;
        Picture sharper;
    };

    mutable std::mutex mutex_;
    std::unordered_map<quint64, Entry> byOwnSerial_;
};

} // namespace tavro
