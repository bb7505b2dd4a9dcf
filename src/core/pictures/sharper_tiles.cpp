/*
 * Maps a tile picture's serial to the sharper picture drawn in its place, behind one mutex so that
 * any thread may call; each entry also holds a weak handle on the tile picture's lifetime, which
 * `dropExpired` tests.
 */
#include "sharper_tiles.h"

namespace tavro {

Picture SharperTiles::shownFor(const Picture& own) const
{
    std::lock_guard lock(mutex_);
    if (byOwnSerial_.empty())
        return own;
    const auto found = byOwnSerial_.find(own.serial());
    return found == byOwnSerial_.end() ? own : found->second.sharper;
}

void SharperTiles::keep(quint64 ownSerial, std::weak_ptr<const void> own, const Picture& sharper)
{
    std::lock_guard lock(mutex_);
    // A later keep for the same serial replaces the sharper picture kept before.
    byOwnSerial_[ownSerial] = Entry{std::move(own), sharper};
}

void SharperTiles::drop(const Picture& own)
{
    std::lock_guard lock(mutex_);
    byOwnSerial_.erase(own.serial());
}

void SharperTiles::dropExpired()
{
    std::lock_guard lock(mutex_);
    std::erase_if(byOwnSerial_, [](const auto& entry) { return entry.second.own.expired(); });
}

int SharperTiles::count() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(byOwnSerial_.size());
}

} // namespace tavro
