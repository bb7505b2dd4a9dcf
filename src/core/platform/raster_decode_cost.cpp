#include "raster_decode_cost.h"

#include "jpeg_structure.h"

#include <QtEndian>

#include <algorithm>

namespace tavro {
namespace {

constexpr qint64 BytesPerPixel = 4;
// Blocks a decoder may walk over all scans: ten scans of a 100-megapixel photo.
constexpr qint64 MaxJpegBlockVisits = qint64(250) * 1000 * 1000;

qint64 pixels(QSize size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
}

// Decoders scale by eighths in the DCT domain: up to one eighth more than asked.
QSize jpegScaledSize(QSize stored, QSize wanted)
{
    const auto side = [](int full, int want) { return std::min(full, want + full / 8 + 1); };
    return QSize(side(stored.width(), wanted.width()), side(stored.height(), wanted.height()));
}

} // namespace

QSize decodedImageSize(const QByteArray& format, QByteArrayView bytes, QSize reportedSize)
{
    if (format != "gif" || bytes.size() < 10 || !reportedSize.isValid())
        return reportedSize;
    const QSize screen(qFromLittleEndian<quint16>(bytes.data() + 6),
                       qFromLittleEndian<quint16>(bytes.data() + 8));
    return reportedSize.expandedTo(screen);
}

std::optional<qint64> rasterDecodeBytes(const QByteArray& format, QByteArrayView bytes,
                                        QSize storedSize, QSize decodeSize)
{
    // The image as asked, and the copy scaling and conversion make of it.
    const qint64 result = 2 * BytesPerPixel * pixels(decodeSize);
    if (format != "jpeg")
        return result + BytesPerPixel * pixels(storedSize);

    const JpegStructure jpeg = readJpegStructure(bytes);
    if (jpeg.blockVisits() > MaxJpegBlockVisits)
        return std::nullopt;
    const qint64 coefficients = jpeg.buffersWholePicture() ? jpeg.coefficientBytes() : 0;
    // Rows of samples the decoder keeps while it works.
    const qint64 rows = qint64(storedSize.width()) * 64;
    return result + coefficients + rows +
           BytesPerPixel * pixels(jpegScaledSize(storedSize, decodeSize));
}

} // namespace tavro
