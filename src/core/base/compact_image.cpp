#include "compact_image.h"

#include "base/picture.h"

#include <QBuffer>
#include <QImageReader>

namespace tavro {

namespace {

constexpr int PhotoQuality = 90;
// Small pictures cost no more as PNG than as JPEG.
constexpr qint64 SmallPixels = 128 * 128;

bool isPng(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

} // namespace

CompactImage CompactImage::encode(const QImage& image)
{
    if (image.isNull())
        return CompactImage();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool transparent = image.hasAlphaChannel();
    const bool lossless = transparent || qint64(image.width()) * image.height() <= SmallPixels;
    const bool written =
        lossless ? image.save(&buffer, "PNG") : image.save(&buffer, "JPEG", PhotoQuality);
    if (!written)
        return CompactImage();
    bytes.squeeze(); // kept for as long as the tile: none of the room the writing grew

    return CompactImage(std::move(bytes), image.size(), transparent);
}

CompactImage CompactImage::fromEncoded(QByteArray bytes, QSize size)
{
    // A PNG may carry transparency; decoding tells which layout it takes.
    const bool transparent = isPng(bytes);
    return CompactImage(std::move(bytes), size, transparent);
}

qint64 CompactImage::decodedBytes() const
{
    return qint64(size_.width()) * size_.height() * (transparent_ ? 4 : 3);
}

QImage CompactImage::decode() const
{
    if (isNull())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes_);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, isPng(bytes_) ? "png" : "jpeg");
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    return image.size() == size_ ? compactImage(image) : QImage();
}

} // namespace tavro
