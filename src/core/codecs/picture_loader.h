#pragma once

#include "base/picture.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <variant>

namespace tavro {

class DecodeBudget;

// Why a picture file could not be made into a picture.
struct PictureLoadError
{
    QString path;
    QString reason; // short, for the user (Japanese)
};

using PictureLoadResult = std::variant<Picture, PictureLoadError>;

// The reasons loaders give, so every loader words them alike.
namespace load_error {
inline QString unreadableFile()
{
    return QStringLiteral("ファイルを読み込めません。");
}
inline QString notAPicture()
{
    return QStringLiteral("画像として読み込めません。");
}
inline QString damagedPicture()
{
    return QStringLiteral("画像ファイルが壊れています。");
}
inline QString tooLarge()
{
    return QStringLiteral("画像が大きすぎます。");
}
// `type` is the file type whose decoder the system lacks, `package` what brings it.
inline QString decoderMissing(const QString& type, const QString& package)
{
    return QStringLiteral("%1 の画像を読む部品（%2）が入っていません。").arg(type, package);
}
inline QString tooComplex()
{
    return QStringLiteral("画像が複雑すぎて描けません。");
}
} // namespace load_error

// The largest natural size a loader accepts: beyond this a full decode would not fit
// in memory alongside everything else, so it is refused rather than tried.
inline constexpr int kMaxPictureSide = 30000;
inline constexpr qint64 kMaxPicturePixels = qint64(1) << 28; // 1 GiB at 4 bytes a pixel

inline bool exceedsPictureLimits(QSize naturalSize)
{
    return naturalSize.width() > kMaxPictureSide || naturalSize.height() > kMaxPictureSide ||
           qint64(naturalSize.width()) * naturalSize.height() > kMaxPicturePixels;
}

// Whether `copy`, a smaller copy a file keeps of its picture of `natural` size (a
// thumbnail, a reduced page), shows the same picture in its proportions, give or take a
// pixel of rounding, and covers `wanted`.
inline bool copyCovers(QSize copy, QSize natural, QSize wanted)
{
    const bool proportional =
        qAbs(qint64(copy.width()) * natural.height() - qint64(copy.height()) * natural.width()) <=
        std::max(natural.width(), natural.height());
    return proportional && copy.width() >= wanted.width() && copy.height() >= wanted.height();
}

// Picture loading service. `displaySize` is the pixel size the picture will be shown
// at (null: natural size); the loader decodes at that scale where the format allows.
class PictureLoader
{
public:
    virtual ~PictureLoader() = default;

    // On the user-interface thread: relative paths are taken against the program's
    // working directory, and a prefetched result is taken when there is one. The
    // picture is made to be a tile: kept compressed (`Picture::compacted`), compressed
    // on the worker that decoded it ahead.
    virtual PictureLoadResult load(const QString& path, QSize displaySize = QSize()) = 0;

    // From any thread: decodes the file at this absolute path afresh.
    virtual PictureLoadResult decode(const QString& absolutePath, QSize displaySize) const = 0;

    // From any thread, for a print: as `decode`, except that a drawing without pixels of
    // its own (a metafile) is played at exactly `size`, larger than its natural size too.
    virtual PictureLoadResult decodeForPrint(const QString& absolutePath, QSize size) const
    {
        return decode(absolutePath, size);
    }

    // From any thread, for a scaled screen: as `decode`, except that a drawing (a
    // metafile) is played just large enough to cover `displaySize`, beyond its natural
    // size too, within the screen's budget.
    virtual PictureLoadResult decodeForScreen(const QString& absolutePath, QSize displaySize) const
    {
        return decode(absolutePath, displaySize);
    }

    // Start decoding these files ahead on worker threads; a later load() of the same
    // path and display size takes the result. Optional: the default does nothing.
    virtual void prefetch(const QStringList& paths, QSize displaySize)
    {
        Q_UNUSED(paths);
        Q_UNUSED(displaySize);
    }
    virtual void cancelPrefetch() {}

    // The memory budget this loader's decodes share, on every thread, so that others
    // making pictures as large (renders of pictures made in memory) are charged to it
    // too. Null for a loader that charges nothing.
    virtual DecodeBudget* decodeBudget() const { return nullptr; }
};

} // namespace tavro
