/*
 * Holds decoded tile images in a list from least to most recently used, with a map from serial to
 * list node; each public call takes the mutex, and `shrink` evicts from the front of the list.
 */
#include "tile_cache.h"

namespace tavro {

QImage TileCache::find(quint64 serial)
{
    std::lock_guard lock(mutex_);
    const auto found = bySerial_.find(serial);
    if (found == bySerial_.end())
        return QImage();
    // Splicing moves the node to the back, and the map's iterator to it stays valid.
    entries_.splice(entries_.end(), entries_, found->second);
    return found->second->image;
}

bool TileCache::holds(quint64 serial) const
{
    std::lock_guard lock(mutex_);
    return bySerial_.count(serial) != 0;
}

void TileCache::keep(quint64 serial, const QImage& image, Use use)
{
    if (image.isNull())
        return;
    std::lock_guard lock(mutex_);
    if (const auto found = bySerial_.find(serial); found != bySerial_.end()) {
        if (use == Use::Recently)
            entries_.splice(entries_.end(), entries_, found->second);
        return;
    }
    // An Ahead image never evicts anything: with 60 MB held under a 64 MB limit, a 5 MB one is
    // turned away; one that fits goes to the front, the first to go.
    if (use == Use::Ahead && bytes_ + image.sizeInBytes() > limitBytes_)
        return; // no room beside the tiles drawn
    const auto at = use == Use::Recently ? entries_.end() : entries_.begin();
    bySerial_[serial] = entries_.insert(at, {serial, image});
    bytes_ += image.sizeInBytes();
    shrink();
}

void TileCache::setLimit(qint64 limitBytes)
{
    std::lock_guard lock(mutex_);
    limitBytes_ = limitBytes;
    shrink();
}

void TileCache::shrink()
{
    // Stopping at one entry spares the image just kept, however large it is.
    while (bytes_ > limitBytes_ && entries_.size() > 1) {
        bytes_ -= entries_.front().image.sizeInBytes();
        bySerial_.erase(entries_.front().serial);
        entries_.pop_front();
    }
}

qint64 TileCache::bytes() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

int TileCache::count() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

} // namespace tavro
