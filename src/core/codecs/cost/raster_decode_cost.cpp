#include "raster_decode_cost.h"

#include "base/checked_math.h"
#include "codecs/cost/declared_picture.h"
#include "codecs/cost/jpeg_structure.h"
#include "codecs/cost/png_chunks.h"

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

namespace tavro {
namespace {

constexpr qint64 BytesPerPixel = 4;
// Blocks a decoder may walk over all scans: ten scans of a 100-megapixel photo.
constexpr qint64 MaxJpegBlockVisits = qint64(250) * 1000 * 1000;
// Arithmetic decoding costs far more a coefficient, and as much where the data has run
// out: about a second's work, a 60-megapixel photo's coefficients.
constexpr qint64 MaxArithmeticCodedBlocks = qint64(2) * 1000 * 1000;
// What the reader makes of the segments it keeps whole (comments, Exif, colour
// profiles), a byte of each held several times over as bytes and text.
constexpr qint64 KeptSegmentCopies = 7;
// No photo carries this much of them: a file that does is refused.
constexpr qint64 MaxKeptSegmentBytes = qint64(16) << 20;
// An icon's PNG is decoded whole, at 8 bytes a pixel from 16-bit samples, then
// converted; its text chunks are held as text, the compressed ones inflated (zlib
// gives back at most 1032 bytes a byte).
constexpr qint64 TextCopies = 5;
constexpr qint64 MostInflation = 1032;
// However small the picture, its text may hold no more than this: a picture is no
// document.
constexpr qint64 MaxPngTextBytes = qint64(64) << 20;
// Past any budget; sums of the file's own numbers stop here rather than wrap.
constexpr qint64 Unaffordable = qint64(1) << 50;

qint64 cappedMul(qint64 a, qint64 b)
{
    return std::min(checkedMul(a, b).value_or(Unaffordable), Unaffordable);
}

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

// An image of an icon file as its directory's entry declares it.
struct IconEntry
{
    qint64 length = 0;
    qint64 at = 0; // where the image starts in the file
};

// The entries of an icon file's directory, as many as its count says and the file holds.
std::vector<IconEntry> iconEntries(QByteArrayView bytes)
{
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.data() + at); };
    const qsizetype count = bytes.size() >= 6 ? qFromLittleEndian<quint16>(bytes.data() + 4) : 0;
    std::vector<IconEntry> entries;
    for (qsizetype entry = 0; entry < count && 6 + 16 * (entry + 1) <= bytes.size(); ++entry)
        entries.push_back({u32(6 + 16 * entry + 8), u32(6 + 16 * entry + 12)});
    return entries;
}

// The largest image an icon file's entries hold, by the headers of the images
// themselves (a PNG's or a bitmap's), not by the directory, whose sizes stop at 256.
QSize largestIconImage(QByteArrayView bytes)
{
    QSize largest;
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.data() + at); };
    for (const IconEntry& entry : iconEntries(bytes)) {
        const qsizetype at = entry.at;
        if (at < 0 || at + 24 > bytes.size())
            continue;
        QSize size;
        if (bytes.sliced(at, 8) == PngSignature)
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

// What decoding a PNG (alone or in an icon) holds: its pixels, their conversion, its
// text, and the largest chunk besides the image data, which the reader holds whole
// before it checks it: as long as its length says, even one that runs past the end of
// the file. Nothing when its text, or any one such chunk, is past what a picture may
// hold.
std::optional<qint64> pngBytes(QByteArrayView png)
{
    qint64 pixelBytes = 0;
    qint64 textBytes = 0;
    qint64 largestChunk = 0;
    PngChunks chunks(png);
    while (const auto chunk = chunks.next()) {
        if (chunk->type != "IDAT")
            largestChunk = std::max(largestChunk, chunk->length);
        if (!chunk->inside)
            break;
        if (chunk->type == "IHDR" && chunk->length >= 13) {
            const char* data = chunk->data.data();
            const qint64 pixels =
                cappedMul(qFromBigEndian<quint32>(data), qFromBigEndian<quint32>(data + 4));
            const int depth = quint8(data[8]);
            pixelBytes = cappedMul(pixels, (depth == 16 ? 8 : 4) + BytesPerPixel);
        } else if (chunk->type == "tEXt") {
            textBytes += TextCopies * chunk->length;
        } else if (chunk->type == "zTXt" || chunk->type == "iTXt") {
            textBytes += TextCopies * MostInflation * chunk->length;
        }
    }
    if (textBytes > MaxPngTextBytes || largestChunk > MaxPngTextBytes)
        return std::nullopt;
    return std::min(pixelBytes + textBytes + largestChunk, Unaffordable);
}

// Every PNG an icon holds, decoded in turn as its sizes are read.
std::optional<qint64> iconPngsBytes(QByteArrayView bytes)
{
    qint64 total = 0;
    for (const IconEntry& entry : iconEntries(bytes)) {
        const qsizetype length = entry.length;
        const qsizetype at = entry.at;
        if (at < 0 || at + 8 > bytes.size() || bytes.sliced(at, 8) != PngSignature)
            continue;
        const auto png = pngBytes(bytes.sliced(at, std::min<qsizetype>(length, bytes.size() - at)));
        if (!png)
            return std::nullopt;
        total = std::min(total + *png, Unaffordable);
    }
    return total;
}

std::optional<DeclaredPicture> declaredPicture(const QByteArray& format, QByteArrayView bytes)
{
    if (format == "png")
        return readPngHeader(bytes);
    if (format == "webp")
        return readWebpHeader(bytes);
    if (format == "tiff")
        return readTiffHeader(bytes);
    return std::nullopt;
}

} // namespace

QSize decodedImageSize(const QByteArray& format, QByteArrayView bytes, QSize reportedSize)
{
    // A bitmap stored top row first declares a negative height, which Qt passes on.
    if (format == "bmp" && reportedSize.height() < 0 && reportedSize.height() != INT_MIN)
        reportedSize.setHeight(-reportedSize.height());
    if (!reportedSize.isValid())
        return reportedSize;
    if (format == "gif" && bytes.size() >= 10) {
        const QSize screen(qFromLittleEndian<quint16>(bytes.data() + 6),
                           qFromLittleEndian<quint16>(bytes.data() + 8));
        return reportedSize.expandedTo(screen);
    }
    if (format == "ico")
        return reportedSize.expandedTo(largestIconImage(bytes));
    if (const auto declared = declaredPicture(format, bytes))
        return reportedSize.expandedTo(declared->size);
    return reportedSize;
}

bool headersOutOfBounds(const QByteArray& format, QByteArrayView bytes)
{
    if (format == "jpeg")
        return readJpegStructure(bytes).keptSegmentBytes > MaxKeptSegmentBytes;
    // A PNG's reader inflates its text and holds its chunks as it reads the header.
    if (format == "png")
        return !pngBytes(bytes);
    if (format == "ico")
        return !iconPngsBytes(bytes);
    return false;
}

std::optional<qint64> rasterDecodeBytes(const QByteArray& format, QByteArrayView bytes,
                                        QSize storedSize, QSize decodeSize)
{
    // The image as asked, and the copy scaling and conversion make of it.
    const qint64 result = 2 * BytesPerPixel * pixels(decodeSize);
    if (format == "ico") {
        const auto pngs = iconPngsBytes(bytes);
        if (!pngs)
            return std::nullopt;
        return result + BytesPerPixel * pixels(storedSize) + *pngs;
    }
    if (format == "png") {
        const auto png = pngBytes(bytes);
        if (!png)
            return std::nullopt;
        return result + *png;
    }
    if (const auto declared = declaredPicture(format, bytes)) {
        // A WebP decoder holds the file's bytes whole, and an animation's canvas beside
        // its first frame.
        const qint64 picture = cappedMul(declared->bytesPerPixel, pixels(storedSize));
        if (format == "webp")
            return result + (declared->animated ? 2 : 1) * picture + bytes.size();
        return result + picture;
    }
    if (format != "jpeg")
        return result + BytesPerPixel * pixels(storedSize);

    const JpegStructure jpeg = readJpegStructure(bytes);
    if (jpeg.blockVisits() > MaxJpegBlockVisits ||
        (jpeg.arithmetic && jpeg.codedBlocks() > MaxArithmeticCodedBlocks))
        return std::nullopt;
    const qint64 coefficients = jpeg.buffersWholePicture() ? jpeg.coefficientBytes() : 0;
    // Rows of samples the decoder keeps while it works.
    const qint64 rows = qint64(storedSize.width()) * 64;
    return result + coefficients + rows + KeptSegmentCopies * jpeg.keptSegmentBytes +
           BytesPerPixel * pixels(jpegScaledSize(storedSize, decodeSize));
}

} // namespace tavro
