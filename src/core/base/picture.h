#pragma once

#include "base/compact_image.h"
#include "base/rendition_key.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace tavro {

class PictureData;

// What a picture's pixels are made from: decoded pixels, which have no detail beyond the
// natural size, or a drawing (a metafile, a chart the program draws), which is made
// afresh at any size and so can be made at a scaled screen's pixels beyond it.
enum class PictureKind
{
    Pixels,
    Drawing,
};

// A picture as the program's elements hold it: its natural size (the upright image's
// size in pixels), where it came from, and the pixels it keeps. Copies share them.
//
// A picture decoded from a file keeps only an image at the size the sheet shows it:
// larger renditions (screen size for the viewer, full resolution for exports and the
// clipboard) come from the picture store, so that hundreds of large photos never each
// keep a large copy. A tile keeps even that compressed (`compacted`): the picture store
// decodes it for what is on screen. A picture made in memory (clipboard, built-in) keeps its whole
// image; one too large to keep whole (the album of a long sheet) keeps a small image
// and how to render itself at any size, which the store asks for like a file.
class Picture
{
public:
    // Renders the picture afresh at an upright size (null: the natural size); a null
    // image when there is no memory for it. Called from any thread.
    using Renderer = std::function<QImage(QSize)>;

    Picture() = default; // the empty picture

    // A picture held in memory: `image` is all of it, at its natural size.
    static Picture fromImage(const QImage& image, const QString& source);

    // A picture decoded from the file `source` at `image`'s size, which may be smaller
    // than the natural size.
    static Picture fromFile(const QImage& image, QSize naturalSize, const QString& source,
                            PictureKind kind = PictureKind::Pixels);

    // A picture decoded from the file `source` that keeps its image compressed as `image`.
    static Picture fromCompact(const CompactImage& image, QSize naturalSize, const QString& source,
                               PictureKind kind = PictureKind::Pixels);

    // A picture made in memory that keeps `image` and renders larger sizes with `render`.
    static Picture fromRenderer(const QImage& image, QSize naturalSize, const QString& source,
                                Renderer render, PictureKind kind = PictureKind::Pixels);

    bool isNull() const { return !data_; }
    QSize naturalSize() const;
    QString source() const;

    // Height divided by width of the natural size; 0 for an empty picture.
    double aspectRatio() const;

    // The pixels the picture keeps: the whole picture when it is held in memory, else as
    // decoded for the sheet. Null for the empty picture. A compact picture is decoded on
    // every call: painters take it from the picture store, which keeps it decoded.
    QImage image() const;
    QSize imageSize() const;
    // The same picture keeping its image compressed; a picture from a file only, and
    // only one smaller than its natural size (others keep theirs as they are). Any
    // thread.
    Picture compacted() const;
    // The compressed image of a compact picture; null for any other.
    const CompactImage& compact() const;
    // Tells this picture's pixels apart from every other picture's, for the cache of
    // decoded compact images; never reused.
    quint64 serial() const;
    // Whether `image()` holds the picture at its natural size.
    bool isFullResolution() const;
    // Whether larger renditions can be decoded again from the source file.
    bool comesFromFile() const;
    // Whether the picture renders itself at larger sizes.
    bool rendersItself() const;
    // Whether it is a drawing, made afresh at any size, beyond its natural size too.
    bool isDrawing() const;
    // Expires once no copy of this picture is held any more; never keeps it alive.
    std::weak_ptr<const void> lifetime() const { return data_; }
    // The picture at `size` (null: natural), for the picture store. Null when the picture
    // does not render itself or there is no memory for it.
    QImage render(QSize size) const;
    // What the picture store keeps renditions under: the file for pictures from files
    // (every tile of one file shares them), else this picture alone.
    RenditionKey renditionKey() const;

    bool operator==(const Picture& other) const { return data_ == other.data_; }

private:
    explicit Picture(std::shared_ptr<const PictureData> data) : data_(std::move(data)) {}

    std::shared_ptr<const PictureData> data_;
};

// The smallest size with the aspect ratio of `naturalSize` that covers `displaySize`
// in both dimensions, never larger than `naturalSize`. A dimension of `displaySize`
// that is not positive places no demand; a null or invalid one gives the natural size.
QSize coveringSize(QSize naturalSize, QSize displaySize);
// The same without the bound of the natural size: what a drawing is made at.
QSize scaledToCover(QSize naturalSize, QSize displaySize);

// The pixels to ask the picture store for to draw `picture` over `logical` pixels of a
// window on a screen scaled by `ratio`: the screen's own pixels. A drawing is never drawn
// larger than its natural size on a plain screen, so it is asked for at most at that
// size times the ratio: as large as it looks, with the detail of the screen's pixels.
QSize screenPixelsFor(const Picture& picture, QSize logical, double ratio);

// Whether an image of `size` is at least `needed` in both dimensions.
inline bool covers(QSize size, QSize needed)
{
    return size.width() >= needed.width() && size.height() >= needed.height();
}

// The image in the layout pictures keep: RGB888 when opaque, premultiplied ARGB32
// only when some pixel is not.
QImage compactImage(const QImage& image);

} // namespace tavro
