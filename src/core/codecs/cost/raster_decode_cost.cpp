#include "raster_decode_cost.h"

#include "codecs/cost/jpeg_structure.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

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

// The largest image an icon file's entries hold, by the headers of the images
// themselves (a PNG's or a bitmap's), not by the directory, whose sizes stop at 256.
QSize largestIconImage(QByteArrayView bytes)
{
    QSize largest;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.data() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.data() + at); };
    const qsizetype count = bytes.size() >= 6 ? u16(4) : 0;
    for (qsizetype entry = 0; entry < count && 6 + 16 * (entry + 1) <= bytes.size(); ++entry) {
        const qsizetype at = u32(6 + 16 * entry + 12);
        if (at < 0 || at + 24 > bytes.size())
            continue;
        QSize size;
        if (bytes.sliced(at, 8) == QByteArrayView("\x89PNG\r\n\x1a\n", 8))
            size = QSize(int(std::min<quint32>(qFromBigEndian<quint32>(bytes.data() + at + 16),
                                               std::numeric_limits<int>::max())),
                         int(std::min<quint32>(qFromBigEndian<quint32>(bytes.data() + at + 20),
                                               std::numeric_limits<int>::max())));
        else // a bitmap, its height doubled for the mask below it
            size = QSize(int(u32(at + 4) & 0x7FFFFFFF), int((u32(at + 8) & 0x7FFFFFFF) / 2));
        if (qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())
            largest = size;
    }
    return largest;
}

} // namespace

QSize decodedImageSize(const QByteArray& format, QByteArrayView bytes, QSize reportedSize)
{
    if (!reportedSize.isValid())
        return reportedSize;
    if (format == "gif" && bytes.size() >= 10) {
        const QSize screen(qFromLittleEndian<quint16>(bytes.data() + 6),
                           qFromLittleEndian<quint16>(bytes.data() + 8));
        return reportedSize.expandedTo(screen);
    }
    if (format == "ico")
        return reportedSize.expandedTo(largestIconImage(bytes));
    return reportedSize;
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
