#pragma once

#include "picture.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tavro {

// Why a picture file could not be made into a picture.
struct PictureLoadError
{
    QString path;
    QString reason; // short, for the user (Japanese)
};

using PictureLoadResult = std::variant<Picture, PictureLoadError>;

// Picture loading service. `displaySize` is the pixel size the picture will be shown
// at (null: natural size); the loader decodes at that scale where the format allows.
class PictureLoader
{
public:
    virtual ~PictureLoader() = default;

    virtual PictureLoadResult load(const QString& path, QSize displaySize = QSize()) = 0;

    // Start decoding these files ahead on worker threads; a later load() of the same
    // path and display size takes the result. Optional: the default does nothing.
    virtual void prefetch(const QStringList& paths, QSize displaySize)
    {
        Q_UNUSED(paths);
        Q_UNUSED(displaySize);
    }
    virtual void cancelPrefetch() {}
};

} // namespace tavro
