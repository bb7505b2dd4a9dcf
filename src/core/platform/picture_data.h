#pragma once

#include "picture.h"

#include <mutex>

namespace tavro {

// What copies of one Picture share. The display image may be replaced by a larger
// one when asked for, hence the lock.
class PictureData
{
public:
    PictureData(QImage display, QSize naturalSize, QString source, Picture::Redecoder redecode)
        : naturalSize(naturalSize), source(std::move(source)), redecode(std::move(redecode)),
          display_(std::move(display))
    {
    }

    const QSize naturalSize;
    const QString source;
    const Picture::Redecoder redecode; // empty for pictures held in memory

    QImage display() const
    {
        std::lock_guard lock(mutex_);
        return display_;
    }

    void offerLargerDisplay(const QImage& image) const
    {
        std::lock_guard lock(mutex_);
        if (image.width() > display_.width() || image.height() > display_.height())
            display_ = image;
    }

private:
    mutable std::mutex mutex_;
    mutable QImage display_;
};

} // namespace tavro
