/*
 * Decodes the bitmaps metafile records carry into 32-bit RGB images. `decodeDib` reads a
 * device-independent header (12-byte core or 40 to 124-byte info) and checks its size against the
 * caller's allowance before allocating. It then either hands a JPEG or PNG payload to Qt's reader,
 * or reads the colour table and fills a white image from uncompressed, bit-field or run-length
 * rows. `decodeBitmap16` reads the older device bitmap header and reuses the same row decoder with
 * a black-and-white table. Failures come back as a status: Malformed for broken data, TooLarge
 * beyond the allowance, and Unsupported for content the caller may skip.
 */
#include "wmf_dib.h"

#include "codecs/cost/raster_decode_cost.h"
#include "wmf_reader.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>

#include <bit>
#include <cstdlib>

namespace tavro::wmf {
namespace {

// Values of the header's compression field that the decoder tells apart.
constexpr quint32 BiRgb = 0;
constexpr quint32 BiRle8 = 1;
constexpr quint32 BiRle4 = 2;
constexpr quint32 BiBitfields = 3;
constexpr quint32 BiJpeg = 4;
constexpr quint32 BiPng = 5;

// These build a result with a status and message and no image.
DecodedBitmap malformed(const QString& why)
{
    DecodedBitmap result;
    result.status = DecodedBitmap::Status::Malformed;
    result.error = why;
    return result;
}

DecodedBitmap unsupported(const QString& why)
{
    DecodedBitmap result;
    result.status = DecodedBitmap::Status::Unsupported;
    result.error = why;
    return result;
}

DecodedBitmap tooLarge(qint64 width, qint64 height)
{
    DecodedBitmap result;
    result.status = DecodedBitmap::Status::TooLarge;
    result.error = QStringLiteral("bitmap size %1 x %2 refused").arg(width).arg(height);
    return result;
}

// A JPEG or PNG inside a bitmap record, read only when its header's size is allowed
// and its decoder would not hold far more than the picture.
DecodedBitmap decodeEmbedded(QByteArrayView encoded, BitmapAllowance allowance)
{
    // Wraps the record's bytes without copying them, so `encoded` must stay alive while the reader
    // runs.
    const QByteArray bytes = QByteArray::fromRawData(encoded.data(), encoded.size());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    // Any other embedded format is reported unsupported, so the record is skipped rather than
    // failing the file.
    if (format != "jpeg" && format != "png")
        return unsupported(QStringLiteral("embedded image not readable"));
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return unsupported(QStringLiteral("embedded image not readable"));
    const auto cost = rasterDecodeBytes(format, encoded, size, size);
    // The decoder may hold at most four bytes for each allowed pixel plus 16 MiB. For example, an
    // allowance of 1,000,000 pixels permits 20,777,216 bytes.
    if (!allowance.allows(size.width(), size.height()) || !cost ||
        *cost > 4 * allowance.maxPixels + (qint64(16) << 20))
        return tooLarge(size.width(), size.height());
    DecodedBitmap result;
    result.image = reader.read();
    if (result.image.isNull())
        return unsupported(QStringLiteral("embedded image not readable"));
    // Any alpha is dropped, like every other decoded bitmap here, which are all RGB32.
    result.image = result.image.convertToFormat(QImage::Format_RGB32);
    result.status = DecodedBitmap::Status::Ok;
    return result;
}

// One channel of a bit-field pixel scaled to 0..255.
struct ChannelMask
{
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    // Shift is the mask's trailing zero bits and max the mask moved down. For example, 0x7C00
    // gives a shift of 10 and a max of 31, so a channel of 31 becomes 255 and one of 16 becomes
    // 131.
    explicit ChannelMask(quint32 m) : mask(m)
    {
        if (mask == 0)
            return;
        shift = std::countr_zero(mask);
        max = mask >> shift;
    }
    int value(quint32 pixel) const
    {
        // An empty mask reads as zero rather than dividing by zero.
        if (max == 0)
            return 0;
        return int(((pixel & mask) >> shift) * 255 / max);
    }
};

struct DibHeader
{
    qint64 width = 0;
    qint64 height = 0; // negative: top-down
    int bitCount = 0;
    quint32 compression = BiRgb;
    quint32 imageSize = 0;
    quint32 colorsUsed = 0;
    // Core headers also store the width and height as unsigned 16-bit values, with no compression
    // field.
    bool core = false; // colour table of three-byte entries
    quint32 masks[3] = {0, 0, 0};
};

bool readHeader(ByteReader& in, DibHeader& header, QString& error)
{
    // The header size counts its own four bytes and selects the layout. The 40 bytes of an info
    // header end just before any masks.
    const quint32 headerSize = in.u32();
    if (!in.ok() || headerSize < 12) {
        error = QStringLiteral("bitmap header too short");
        return false;
    }
    if (headerSize == 12) {
        header.core = true;
        header.width = in.u16();
        header.height = in.u16();
        in.u16(); // planes
        header.bitCount = in.u16();
    } else if (headerSize >= 40 && headerSize <= 124) {
        header.width = in.i32();
        header.height = in.i32();
        in.u16(); // planes
        header.bitCount = in.u16();
        header.compression = in.u32();
        header.imageSize = in.u32();
        in.skip(8); // resolution
        header.colorsUsed = in.u32();
        in.skip(4); // important colours
        // Headers of 52 bytes or more hold the three masks next. The rest is skipped, so a
        // 124-byte header skips 72 bytes.
        if (headerSize >= 52) {
            for (quint32& mask : header.masks)
                mask = in.u32();
            in.skip(headerSize - 52);
        } else if (header.compression == BiBitfields) {
            for (quint32& mask : header.masks)
                mask = in.u32();
        }
    } else {
        error = QStringLiteral("unknown bitmap header size %1").arg(headerSize);
        return false;
    }
    // Reads past the end only clear `ok()`, so one check after all reads catches any truncation.
    if (!in.ok()) {
        error = QStringLiteral("bitmap header truncated");
        return false;
    }
    return true;
}

bool readColorTable(ByteReader& in, const DibHeader& header, quint16 colorUsage,
                    QList<QRgb>& colors, QString& error)
{
    // An empty count means a full table for up to 8 bits: a 4-bit bitmap then has 16 entries.
    // Deeper bitmaps keep the declared count.
    qint64 count = header.colorsUsed;
    if (header.bitCount <= 8 && count == 0)
        count = qint64(1) << header.bitCount;
    if (count > 256 || (header.bitCount <= 8 && count > (qint64(1) << header.bitCount))) {
        error = QStringLiteral("bitmap colour table too large");
        return false;
    }
    if (header.bitCount > 8) {
        // The table is skipped, at three bytes an entry for core headers and four for info
        // headers.
        in.skip(count * (header.core ? 3 : 4)); // optional table for palette devices
    } else if (colorUsage == 1) {
        // Indices into a palette we do not keep: shades of grey keep the picture legible.
        for (qint64 i = 0; i < count; ++i) {
            // Each entry is a 16-bit palette index, and its low byte becomes the grey level.
            const int level = int(in.u16() & 0xFF);
            colors.append(qRgb(level, level, level));
        }
    } else {
        // Entries are stored blue, green, red. Info headers add a fourth, unused byte.
        for (qint64 i = 0; i < count; ++i) {
            const int blue = in.u8();
            const int green = in.u8();
            const int red = in.u8();
            if (!header.core)
                in.u8();
            colors.append(qRgb(red, green, blue));
        }
    }
    if (!in.ok()) {
        error = QStringLiteral("bitmap colour table truncated");
        return false;
    }
    return true;
}

QRgb indexed(const QList<QRgb>& colors, quint32 index)
{
    // An index past the table reads as black instead of reading out of range.
    return index < quint32(colors.size()) ? colors[index] : qRgb(0, 0, 0);
}

// Uncompressed rows, padded to four bytes, `rows` of them from the storage start.
void decodeRows(const uchar* data, qint64 stride, int rows, const DibHeader& header,
                const QList<QRgb>& colors, QImage& image)
{
    const int width = image.width();
    // A positive height stores the bottom row first, so data row 0 lands on the image's last line.
    const bool bottomUp = header.height > 0;
    // Without masks, 16-bit pixels are read as 5-5-5 and 32-bit ones as 8-8-8.
    const ChannelMask red(header.masks[0] ? header.masks[0]
                                          : (header.bitCount == 16 ? 0x7C00 : 0xFF0000));
    const ChannelMask green(header.masks[1] ? header.masks[1]
                                            : (header.bitCount == 16 ? 0x03E0 : 0x00FF00));
    const ChannelMask blue(header.masks[2] ? header.masks[2]
                                           : (header.bitCount == 16 ? 0x001F : 0x0000FF));
    for (int row = 0; row < rows; ++row) {
        const uchar* line = data + row * stride;
        const int y = bottomUp ? image.height() - 1 - row : row;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (header.bitCount) {
            case 1:
                // Leftmost pixel in the high bit. For example, x = 9 reads bit 6 of byte 1.
                out[x] = indexed(colors, (line[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                // Two pixels a byte, the left one in the high nibble.
                out[x] = indexed(colors, (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
                break;
            case 8:
                out[x] = indexed(colors, line[x]);
                break;
            case 16: {
                // Pixels are stored low byte first.
                const quint32 pixel = line[2 * x] | (line[2 * x + 1] << 8);
                out[x] = qRgb(red.value(pixel), green.value(pixel), blue.value(pixel));
                break;
            }
            case 24:
                out[x] = qRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
                break;
            case 32: {
                const quint32 pixel = quint32(line[4 * x]) | (quint32(line[4 * x + 1]) << 8) |
                                      (quint32(line[4 * x + 2]) << 16) |
                                      (quint32(line[4 * x + 3]) << 24);
                out[x] = qRgb(red.value(pixel), green.value(pixel), blue.value(pixel));
                break;
            }
            }
        }
    }
}

// Run-length rows (RLE8, RLE4). Runs past the image edge or the data end stop decoding;
// what was decoded stays.
void decodeRunLength(QByteArrayView data, const DibHeader& header, const QList<QRgb>& colors,
                     QImage& image)
{
    // Rows count from the bottom. `put` drops pixels outside the image but still advances x, so
    // later pixels keep their places.
    const bool fourBit = header.compression == BiRle4;
    const int width = image.width();
    const int height = image.height();
    int x = 0;
    int row = 0; // from the bottom
    auto put = [&](quint32 index) {
        if (x < width && row < height)
            image.setPixel(x, height - 1 - row, indexed(colors, index));
        ++x;
    };
    ByteReader in(data);
    while (in.remaining() >= 2 && row < height) {
        const quint8 count = in.u8();
        const quint8 value = in.u8();
        // A repeated run: count 5 with value 0x12 in RLE4 gives 1, 2, 1, 2, 1.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(fourBit ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        // A count of zero starts an escape: 0 ends the line, 1 the bitmap, 2 moves, and larger
        // values begin a literal run of that many pixels.
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // move
            // The move goes right by the first byte and up by the second, since rows count from
            // the bottom.
            x += in.u8();
            row += in.u8();
        } else { // literal run, padded to a word
            // Four-bit literals pack two pixels a byte: 5 pixels take 3 bytes, and that odd count
            // is then padded by one byte.
            const int literalBytes = fourBit ? (value + 1) / 2 : value;
            const QByteArrayView literal = in.bytes(literalBytes);
            if (!in.ok())
                break;
            for (int i = 0; i < value; ++i) {
                const auto byte = quint8(literal[fourBit ? i / 2 : i]);
                put(fourBit ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
            }
            if (literalBytes & 1)
                in.skip(1);
        }
    }
}

} // namespace

DecodedBitmap decodeDib(QByteArrayView bytes, quint16 colorUsage, BitmapAllowance allowance,
                        int rowsPresent)
{
    ByteReader in(bytes);
    DibHeader header;
    QString error;
    if (!readHeader(in, header, error))
        return malformed(error);

    // The payload is cut to the declared image size when that fits in the record, else the whole
    // rest is taken.
    if (header.compression == BiJpeg || header.compression == BiPng) {
        QByteArrayView encoded = in.rest();
        if (header.imageSize > 0 && header.imageSize <= quint32(encoded.size()))
            encoded = encoded.first(header.imageSize);
        return decodeEmbedded(encoded, allowance);
    }

    // The sign only tells the row order, so the size uses the absolute height.
    const qint64 height = std::abs(header.height);
    if (header.width <= 0 || height <= 0)
        return malformed(
            QStringLiteral("bitmap size %1 x %2 refused").arg(header.width).arg(height));
    // Checked before anything is allocated or read further.
    if (!allowance.allows(header.width, height))
        return tooLarge(header.width, height);
    switch (header.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return malformed(QStringLiteral("bitmap bit count %1 unknown").arg(header.bitCount));
    }
    // Run-length coding counts only with its matching bit count. Any other pairing falls to the
    // unsupported case below.
    const bool runLength = (header.compression == BiRle8 && header.bitCount == 8) ||
                           (header.compression == BiRle4 && header.bitCount == 4);
    const bool bitfields =
        header.compression == BiBitfields && (header.bitCount == 16 || header.bitCount == 32);
    if (header.compression != BiRgb && !runLength && !bitfields)
        return unsupported(QStringLiteral("bitmap compression %1").arg(header.compression));
    if (runLength && header.height < 0)
        return malformed(QStringLiteral("top-down run-length bitmap"));

    QList<QRgb> colors;
    if (!readColorTable(in, header, colorUsage, colors, error))
        return malformed(error);

    // A negative `rowsPresent` means every row. Fewer rows fill only the first stored rows, which
    // for a bottom-up bitmap are the image's bottom lines.
    const qint64 rows = rowsPresent >= 0 ? std::min<qint64>(rowsPresent, height) : height;
    // Rows are padded to four bytes: 10 pixels of 4 bits take 40 bits, rounded up to 8 bytes.
    const qint64 stride = ((header.width * header.bitCount + 31) / 32) * 4;
    // Uncompressed rows must all lie in the record. Run-length data is bounded as it is read
    // instead.
    if (!runLength && stride * rows > in.remaining())
        return malformed(QStringLiteral("bitmap pixels run past the record"));

    DecodedBitmap result;
    result.image = QImage(int(header.width), int(height), QImage::Format_RGB32);
    if (result.image.isNull())
        return malformed(QStringLiteral("bitmap too large"));
    // White shows wherever rows are missing or runs skip pixels.
    result.image.fill(Qt::white);
    result.bottomUp = header.height > 0;
    if (runLength)
        decodeRunLength(in.rest(), header, colors, result.image);
    else
        decodeRows(reinterpret_cast<const uchar*>(in.rest().data()), stride, int(rows), header,
                   colors, result.image);
    result.status = DecodedBitmap::Status::Ok;
    return result;
}

DecodedBitmap decodeBitmap16(QByteArrayView bytes, BitmapAllowance allowance)
{
    ByteReader in(bytes);
    // All header fields are 16-bit values, apart from the planes and bit count bytes.
    in.i16(); // type
    const qint64 width = in.i16();
    const qint64 height = in.i16();
    const qint64 widthBytes = in.i16();
    const int planes = in.u8();
    const int bitsPixel = in.u8();
    in.skip(4); // a pointer in the writer's memory
    if (!in.ok())
        return malformed(QStringLiteral("bitmap header truncated"));
    if (width <= 0 || height <= 0)
        return malformed(QStringLiteral("bitmap size %1 x %2 refused").arg(width).arg(height));
    if (!allowance.allows(width, height))
        return tooLarge(width, height);
    if (planes != 1 || (bitsPixel != 1 && bitsPixel != 24 && bitsPixel != 32))
        return unsupported(QStringLiteral("device bitmap of %1 bits").arg(bitsPixel));
    // A row must hold at least its pixels' bits: 10 pixels of 1 bit need 2 bytes. Every row must
    // also fit in what remains of the record.
    if (widthBytes < (width * bitsPixel + 7) / 8 || widthBytes * height > in.remaining())
        return malformed(QStringLiteral("bitmap pixels run past the record"));

    DibHeader header;
    header.width = width;
    // A negative height makes `decodeRows` fill rows top-down.
    header.height = -height;
    header.bitCount = bitsPixel;
    // One-bit pixels map 0 to black and 1 to white. Deeper ones use `decodeRows`' default masks,
    // since this header sets none.
    const QList<QRgb> mono = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    DecodedBitmap result;
    result.image = QImage(int(width), int(height), QImage::Format_RGB32);
    if (result.image.isNull())
        return malformed(QStringLiteral("bitmap too large"));
    decodeRows(reinterpret_cast<const uchar*>(in.rest().data()), widthBytes, int(height), header,
               mono, result.image);
    result.status = DecodedBitmap::Status::Ok;
    return result;
}

} // namespace tavro::wmf
