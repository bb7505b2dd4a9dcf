/*
 * Keeps each picture's data in an immutable PictureData behind a shared_ptr to const, so copies
 * share it and compare equal only when they share it. Every factory returns the empty picture for
 * a null image or an empty natural size, and every accessor gives an empty value for that picture.
 * Images are stored in compactImage's layout. compacted replaces a file picture's decoded image
 * with a compressed one. The sizing functions work out how many pixels a display needs, bounded by
 * the natural size except for drawings.
 */
#include "picture.h"

#include "base/device_pixels.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace tavro {

namespace {

bool allPixelsOpaque(const QImage& image)
{
    // An image without an alpha channel counts as opaque. Otherwise, converting to ARGB32 lets any
    // format's alpha be read one way, and the scan stops at the first pixel below 255.
    if (!image.hasAlphaChannel())
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

} // namespace

QImage compactImage(const QImage& image)
{
    if (image.isNull())
        return image;
    const QImage::Format format =
        allPixelsOpaque(image) ? QImage::Format_RGB888 : QImage::Format_ARGB32_Premultiplied;
    // An image already in the chosen layout is returned as it is, with no second conversion.
    return image.format() == format ? image : image.convertToFormat(format);
}

QSize scaledToCover(QSize naturalSize, QSize displaySize)
{
    // Widened to 64 bits so that products of two int sides cannot overflow.
    const qint64 naturalWidth = naturalSize.width();
    const qint64 naturalHeight = naturalSize.height();
    const qint64 wantedWidth = displaySize.width();
    const qint64 wantedHeight = displaySize.height();
    if (naturalWidth <= 0 || naturalHeight <= 0 || (wantedWidth <= 0 && wantedHeight <= 0))
        return naturalSize;

    // Whichever dimension needs the larger scale sets it; the other is rounded up so
    // that it still covers.
    qint64 width = 0;
    qint64 height = 0;
    // Compares wantedWidth/naturalWidth with wantedHeight/naturalHeight without dividing. For
    // natural 4000x3000 shown at 400x200, 400*3000 beats 200*4000, giving 400x300. At 400x301 the
    // height wins and the width is ceil(4000*301/3000) = 402.
    if (wantedHeight <= 0 || wantedWidth * naturalHeight >= wantedHeight * naturalWidth) {
        width = wantedWidth;
        height = (naturalHeight * wantedWidth + naturalWidth - 1) / naturalWidth;
    } else {
        height = wantedHeight;
        width = (naturalWidth * wantedHeight + naturalHeight - 1) / naturalHeight;
    }
    constexpr qint64 Largest = std::numeric_limits<int>::max();
    return QSize(int(std::clamp<qint64>(width, 1, Largest)),
                 int(std::clamp<qint64>(height, 1, Largest)));
}

QSize coveringSize(QSize naturalSize, QSize displaySize)
{
    const QSize covering = scaledToCover(naturalSize, displaySize);
    // Reaching the natural size in either side means the whole picture is needed. For example,
    // 4000x3000 shown at 5000x100 gives 5000x3750 here and so returns 4000x3000.
    if (covering.width() >= naturalSize.width() || covering.height() >= naturalSize.height())
        return naturalSize;
    return covering;
}

QSize screenPixelsFor(const Picture& picture, QSize logical, double ratio)
{
    // Decoded pixels are asked for at the logical size as given, and a drawing at its covering
    // size bounded by the natural size. Both then go through devicePixels with the ratio.
    if (!picture.isDrawing())
        return devicePixels(logical, ratio);
    return devicePixels(coveringSize(picture.naturalSize(), logical), ratio);
}

// What copies of one Picture share; never changed once made.
class PictureData
{
public:
    PictureData(QImage image, QSize naturalSize, QString source, bool fromFile,
                Picture::Renderer render, PictureKind kind)
        : image(std::move(image)), naturalSize(naturalSize), source(std::move(source)),
          fromFile(fromFile), render(std::move(render)), kind(kind), serial(nextSerial())
    {
    }
    PictureData(CompactImage compact, QSize naturalSize, QString source, PictureKind kind)
        : compact(std::move(compact)), naturalSize(naturalSize), source(std::move(source)),
          fromFile(true), kind(kind), serial(nextSerial())
    {
    }

    const QImage image; // null when the picture keeps it compressed
    const CompactImage compact;
    const QSize naturalSize;
    const QString source;
    const bool fromFile;
    const Picture::Renderer render; // empty but for pictures that render themselves
    const PictureKind kind = PictureKind::Pixels;
    const quint64 serial; // tells pictures of one source apart

private:
    static quint64 nextSerial()
    {
        // The counter is atomic and starts at 1. Pictures made on any thread get distinct serials,
        // and 0 stays free for the empty picture.
        static std::atomic<quint64> next{1};
        return next++;
    }
};

Picture Picture::fromImage(const QImage& image, const QString& source)
{
    if (image.isNull())
        return Picture();
    // The natural size is taken from the image itself.
    return Picture(std::make_shared<const PictureData>(compactImage(image), image.size(), source,
                                                       false, Renderer(), PictureKind::Pixels));
}

Picture Picture::fromFile(const QImage& image, QSize naturalSize, const QString& source,
                          PictureKind kind)
{
    if (image.isNull() || naturalSize.isEmpty())
        return Picture();
    return Picture(std::make_shared<const PictureData>(compactImage(image), naturalSize, source,
                                                       true, Renderer(), kind));
}

Picture Picture::fromCompact(const CompactImage& image, QSize naturalSize, const QString& source,
                             PictureKind kind)
{
    if (image.isNull() || naturalSize.isEmpty())
        return Picture();
    return Picture(std::make_shared<const PictureData>(image, naturalSize, source, kind));
}

Picture Picture::fromRenderer(const QImage& image, QSize naturalSize, const QString& source,
                              Renderer render, PictureKind kind)
{
    if (image.isNull() || naturalSize.isEmpty() || !render)
        return Picture();
    return Picture(std::make_shared<const PictureData>(compactImage(image), naturalSize, source,
                                                       false, std::move(render), kind));
}

QSize Picture::naturalSize() const
{
    return data_ ? data_->naturalSize : QSize();
}

QString Picture::source() const
{
    return data_ ? data_->source : QString();
}

double Picture::aspectRatio() const
{
    const QSize size = naturalSize();
    return size.width() > 0 ? double(size.height()) / size.width() : 0.0;
}

QImage Picture::image() const
{
    if (!data_)
        return QImage();
    return data_->compact.isNull() ? data_->image : data_->compact.decode();
}

QSize Picture::imageSize() const
{
    if (!data_)
        return QSize();
    return data_->compact.isNull() ? data_->image.size() : data_->compact.size();
}

Picture Picture::compacted() const
{
    // A picture whole at its natural size is what exports take as it is: it keeps
    // its pixels exactly.
    if (!data_ || !data_->fromFile || !data_->compact.isNull() || isFullResolution())
        return *this;
    CompactImage compact = CompactImage::encode(data_->image);
    if (compact.isNull())
        return *this; // kept as it is rather than lost
    // The new PictureData gets a fresh serial, while its rendition key, the file path, stays the
    // same.
    return Picture(std::make_shared<const PictureData>(std::move(compact), data_->naturalSize,
                                                       data_->source, data_->kind));
}

const CompactImage& Picture::compact() const
{
    // A function-local static gives the empty picture a CompactImage to return by reference.
    static const CompactImage none;
    return data_ ? data_->compact : none;
}

quint64 Picture::serial() const
{
    return data_ ? data_->serial : 0;
}

bool Picture::isFullResolution() const
{
    return data_ && covers(imageSize(), data_->naturalSize);
}

bool Picture::comesFromFile() const
{
    return data_ && data_->fromFile;
}

bool Picture::rendersItself() const
{
    return data_ && data_->render;
}

bool Picture::isDrawing() const
{
    return data_ && data_->kind == PictureKind::Drawing;
}

QImage Picture::render(QSize size) const
{
    if (!rendersItself())
        return QImage();
    // An empty size asks the renderer for the natural size. Its result is brought to the compact
    // layout, and a null image stays null.
    return compactImage(data_->render(size.isEmpty() ? data_->naturalSize : size));
}

RenditionKey Picture::renditionKey() const
{
    if (!data_)
        return RenditionKey();
    // File pictures key on the path with serial 0, shared by every tile of the file. Others add
    // their serial, so two pictures with one source never share renditions.
    if (data_->fromFile)
        return RenditionKey::ofFile(data_->source);
    return RenditionKey::ofPicture(data_->source, data_->serial);
}

} // namespace tavro
