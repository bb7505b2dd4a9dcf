/*
 * Builds the shared Picture value and the helpers its images pass through. Every stored image
 * first goes through compactImage, and coveringSize decides how large a rendition must be. A
 * Picture made by fromImage has no redecoder, so its stored image is final. One made by
 * fromDecoded can grow its display image through the redecoder, with PictureData's lock guarding
 * the swap. fullImage decodes the natural size on each call without keeping it.
 */
#include "picture.h"

#include "picture_data.h"

#include <QDebug>

namespace tavro {

namespace {

bool allPixelsOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    // Converting first lets one loop read alpha from any alpha format, and the scan stops at the
    // first pixel below 255.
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
    // An image already in the chosen layout is returned unconverted.
    return image.format() == format ? image : image.convertToFormat(format);
}

QSize coveringSize(QSize naturalSize, QSize displaySize)
{
    const qint64 naturalWidth = naturalSize.width();
    const qint64 naturalHeight = naturalSize.height();
    const qint64 wantedWidth = displaySize.width();
    const qint64 wantedHeight = displaySize.height();
    // An empty natural dimension, or a display size with no positive side, gives the natural size.
    if (naturalWidth <= 0 || naturalHeight <= 0 || (wantedWidth <= 0 && wantedHeight <= 0))
        return naturalSize;

    // Whichever dimension needs the larger scale sets it; the other is rounded up so
    // that it still covers.
    qint64 width = 0;
    qint64 height = 0;
    // Cross-multiplying compares the two scales without dividing. For natural 4000x3000 and wanted
    // 800x800, 2,400,000 is less than 3,200,000, so height sets the scale: height 800, width
    // (3,200,000 + 2,999) / 3,000 = 1067. A demand of height alone (width 0) always takes the else
    // branch.
    if (wantedHeight <= 0 || wantedWidth * naturalHeight >= wantedHeight * naturalWidth) {
        width = wantedWidth;
        height = (naturalHeight * wantedWidth + naturalWidth - 1) / naturalWidth;
    } else {
        height = wantedHeight;
        width = (naturalWidth * wantedHeight + naturalHeight - 1) / naturalHeight;
    }
    // Reaching the natural size in either dimension means no reduction is possible, so the natural
    // size is returned rather than one rounded past it.
    if (width >= naturalWidth || height >= naturalHeight)
        return naturalSize;
    return QSize(int(qMax<qint64>(width, 1)), int(qMax<qint64>(height, 1)));
}

Picture Picture::fromImage(const QImage& image, const QString& source)
{
    if (image.isNull())
        return Picture();
    // The natural size is the image's own size, and the empty Redecoder means displayImage and
    // fullImage always hand back this stored image.
    return Picture(std::make_shared<const PictureData>(compactImage(image), image.size(), source,
                                                       Redecoder()));
}

Picture Picture::fromDecoded(const QImage& displayImage, QSize naturalSize, const QString& source,
                             Redecoder redecode)
{
    // A non-positive natural size gives the empty picture, just as a null display image does.
    if (displayImage.isNull() || naturalSize.isEmpty())
        return Picture();
    return Picture(std::make_shared<const PictureData>(compactImage(displayImage), naturalSize,
                                                       source, std::move(redecode)));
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
    // For 4000x3000 this gives 0.75, and a zero width gives 0 instead of dividing by it.
    return size.width() > 0 ? double(size.height()) / size.width() : 0.0;
}

QImage Picture::displayImage(QSize minimum) const
{
    if (!data_)
        return QImage();
    const QImage stored = data_->display();
    if (minimum.width() <= 0 && minimum.height() <= 0)
        return stored;
    // The need is measured against the natural size, so a stored 1067x800 rendition of a 4000x3000
    // picture answers any minimum it covers. Beyond that, the source is decoded again at the
    // covering size.
    const QSize needed = coveringSize(data_->naturalSize, minimum);
    const bool covers = stored.width() >= needed.width() && stored.height() >= needed.height();
    if (covers || !data_->redecode)
        return stored;

    const QImage larger = compactImage(data_->redecode(needed));
    if (larger.isNull())
        return stored;
    // The new image replaces the stored one only if it is larger than what another call may have
    // stored meanwhile. This call returns its own decode either way.
    data_->offerLargerDisplay(larger);
    return larger;
}

QImage Picture::fullImage() const
{
    if (!data_)
        return QImage();
    if (!data_->redecode)
        return data_->display();
    // An empty size asks the redecoder for the natural size, and the result is returned without
    // being stored.
    const QImage full = data_->redecode(QSize());
    if (full.isNull()) {
        // The file went away or changed; the display image beats a hole in an export.
        qWarning() << "Cannot decode" << data_->source << "again; using the display image";
        return data_->display();
    }
    return full;
}

} // namespace tavro
