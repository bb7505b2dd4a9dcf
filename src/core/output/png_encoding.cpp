/*
 * Encodes a QImage as a PNG file in memory. RawRows gives each row as 8-bit RGB or RGBA bytes. The
 * rows are cut into strips that deflateStrip filters and compresses on separate threads into raw
 * deflate pieces, each with its own Adler-32 of the filtered bytes. encodePng joins the pieces
 * behind a two-byte zlib header, combines the check sums into one trailer, and wraps it all in
 * IHDR, sRGB, IDAT and IEND chunks. Each strip only reads the shared RawRows and writes only its
 * own Strip, so the threads share no mutable state.
 */
#include "png_encoding.h"

#include <QThread>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace tavro {
namespace {

// The fastest level: on filtered photographs its file is within one per cent of the
// default level's, in under half the time.
constexpr int DeflateLevel = 1;
// Below this many rows a strip is not worth a thread.
constexpr int RowsPerStripAtLeast = 64;
// Most bytes one IDAT chunk carries. At 1 GiB it stays under the 2^31 − 1 limit the PNG format
// puts on a chunk's length, and appendData splits longer pieces at this size.
constexpr qsizetype LargestChunk = qsizetype(1) << 30;

// The PNG filter types in the format's own numbering: an enumerator's value is the byte written
// before each row.
enum Filter : uchar
{
    None,
    Sub,
    Up,
    Average,
    Paeth
};
constexpr int FilterCount = 5;

// The PNG Paeth predictor picks whichever of left, above and above-left is nearest to left + above
// − aboveLeft, preferring left and then above on ties. With left 10, above 20 and aboveLeft 15,
// the estimate is 15 and the distances are 5, 5 and 0, so aboveLeft wins.
uchar paethPredictor(int left, int above, int aboveLeft)
{
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return uchar(left);
    return uchar(toAbove <= toAboveLeft ? above : aboveLeft);
}

// The picture's rows as the file holds them, before filtering.
class RawRows
{
public:
    // Picks a layout the file's rows can be read from directly where it can. Any alpha goes to
    // RGBA8888, which holds straight alpha as PNG stores it. RGB888 and RGB32 are kept as they
    // are, and every other format is converted to RGB32.
    explicit RawRows(const QImage& image)
    {
        alpha_ = image.hasAlphaChannel();
        if (alpha_)
            image_ = image.convertToFormat(QImage::Format_RGBA8888);
        else if (image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32)
            image_ = image;
        else
            image_ = image.convertToFormat(QImage::Format_RGB32);
        // RGBA8888 and RGB888 already hold the file's byte order; only RGB32, with its fourth byte
        // a pixel, needs repacking.
        packed_ = image_.format() != QImage::Format_RGB32;
    }

    bool isNull() const { return image_.isNull(); }
    bool alpha() const { return alpha_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    int pixelBytes() const { return alpha_ ? 4 : 3; }
    qsizetype rowBytes() const { return qsizetype(width()) * pixelBytes(); }

    // Row `y`, in `scratch` when the picture's own row has another layout.
    const uchar* row(int y, uchar* scratch) const
    {
        const uchar* line = image_.constScanLine(y);
        if (packed_)
            return line;
        // RGB32 holds each pixel as a 32-bit QRgb, so the channels are taken with qRed, qGreen and
        // qBlue rather than by byte position, which would depend on the machine's byte order.
        const QRgb* pixels = reinterpret_cast<const QRgb*>(line);
        const int count = width();
        for (int x = 0; x < count; ++x) {
            scratch[x * 3] = uchar(qRed(pixels[x]));
            scratch[x * 3 + 1] = uchar(qGreen(pixels[x]));
            scratch[x * 3 + 2] = uchar(qBlue(pixels[x]));
        }
        return scratch;
    }

private:
    QImage image_;
    bool alpha_ = false;
    bool packed_ = true;
};

// Writes each filter of `row` into its line (after the filter byte) and returns the one
// whose bytes, read as signed, add up least: the usual guess at what deflates best.
int filterRow(const uchar* row, const uchar* above, qsizetype length, int pixelBytes,
              std::array<std::vector<uchar>, FilterCount>& lines)
{
    std::array<quint64, FilterCount> cost{};
    for (int filter = 0; filter < FilterCount; ++filter)
        lines[filter][0] = uchar(filter);
    uchar* none = lines[None].data() + 1;
    uchar* sub = lines[Sub].data() + 1;
    uchar* up = lines[Up].data() + 1;
    uchar* average = lines[Average].data() + 1;
    uchar* paeth = lines[Paeth].data() + 1;
    // A byte's distance from zero when read as signed: 3 weighs 3, 253 (that is −3) weighs 3, and
    // 128 weighs 128.
    const auto weigh = [](uchar value) { return quint64(value < 128 ? value : 256 - value); };
    for (qsizetype i = 0; i < length; ++i) {
        // Bytes left of the first pixel count as zero, as the format requires; with 3-byte pixels,
        // i = 0, 1 and 2 take left and aboveLeft as 0.
        const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
        const int aboveLeft = i >= pixelBytes ? above[i - pixelBytes] : 0;
        const uchar value = row[i];
        none[i] = value;
        sub[i] = uchar(value - left);
        up[i] = uchar(value - above[i]);
        // Average uses the floor of the mean: left 5 and above 8 predict 6.
        average[i] = uchar(value - ((left + above[i]) >> 1));
        paeth[i] = uchar(value - paethPredictor(left, above[i], aboveLeft));
        cost[None] += weigh(none[i]);
        cost[Sub] += weigh(sub[i]);
        cost[Up] += weigh(up[i]);
        cost[Average] += weigh(average[i]);
        cost[Paeth] += weigh(paeth[i]);
    }
    // min_element returns the first lowest cost, so ties go to the lower-numbered filter, None
    // before Sub and so on.
    return int(std::min_element(cost.begin(), cost.end()) - cost.begin());
}

// Rows [first, end) filtered and deflated as a piece of one raw deflate stream: ended
// by a flush to a byte boundary so that the next strip's piece can follow, or by the
// stream's end for the last strip.
struct Strip
{
    int first = 0;
    int end = 0;
    QByteArray deflated;
    // Adler-32 of the strip's filtered bytes, filter bytes included. It starts from 1, the check
    // sum's initial value, and is combined with the other strips' sums in encodePng.
    uLong adler = 1;
    // Stays false when deflate could not start or reported a stream error; encodePng then gives up
    // on the whole file.
    bool ok = false;
};

// Works on one strip alone: the row above the strip is read again from `rows` rather than handed
// on, so strips can run at the same time. Negative window bits ask zlib for a raw stream with no
// header or check sum of its own, because encodePng writes one wrapper around all the strips.
void deflateStrip(const RawRows& rows, Strip& strip, bool last)
{
    const qsizetype length = rows.rowBytes();
    std::array<std::vector<uchar>, FilterCount> lines;
    for (auto& line : lines)
        line.resize(size_t(length) + 1);
    // Two rows in turn, and the row above the strip.
    std::vector<uchar> scratch(size_t(length) * 3);
    std::vector<uchar> zeros(size_t(length), 0);

    z_stream stream{};
    if (deflateInit2(&stream, DeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const qsizetype rawBytes = (length + 1) * (strip.end - strip.first);
    // The first guess at the compressed size is half the raw bytes, but at least 4 KB.
    strip.deflated.resize(std::max<qsizetype>(4096, rawBytes / 2));
    qsizetype produced = 0;
    strip.adler = adler32(0, nullptr, 0);
    const uchar* above =
        strip.first > 0 ? rows.row(strip.first - 1, scratch.data() + 2 * length) : zeros.data();
    bool ok = true;
    for (int y = strip.first; y < strip.end && ok; ++y) {
        // Rows alternate between two slots by y % 2, so the previous row, still pointed to by
        // `above`, stays intact while the current one is unpacked.
        uchar* here = scratch.data() + (y % 2) * length;
        const uchar* row = rows.row(y, here);
        const std::vector<uchar>& line =
            lines[filterRow(row, above, length, rows.pixelBytes(), lines)];
        // The sum covers the filtered line exactly as deflate receives it, which is what the zlib
        // trailer must check.
        strip.adler = adler32_z(strip.adler, line.data(), line.size());
        stream.next_in = const_cast<Bytef*>(line.data());
        stream.avail_in = uInt(line.size());
        const bool final = y + 1 == strip.end;
        // Z_SYNC_FLUSH ends a middle strip on a byte boundary with no final block, so the next
        // strip's raw piece can follow it directly. Only the last strip is finished with Z_FINISH,
        // which marks the final block.
        const int flush = !final ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            // When the buffer is full it grows by half of what has been produced so far, and by at
            // least 4 KB.
            if (produced == strip.deflated.size())
                strip.deflated.resize(produced + std::max<qsizetype>(4096, produced / 2));
            stream.next_out = reinterpret_cast<Bytef*>(strip.deflated.data() + produced);
            // avail_out is a uInt, so `room` is capped at its largest value when the buffer passes
            // 4 GB.
            const qsizetype room = std::min<qsizetype>(strip.deflated.size() - produced,
                                                       std::numeric_limits<uInt>::max());
            stream.avail_out = uInt(room);
            const int status = deflate(&stream, flush);
            produced += room - stream.avail_out;
            if (status == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            // Without Z_FINISH, a row is done once deflate has taken all its input and still left
            // spare output room, a sign it had nothing more to write. With Z_FINISH, only
            // Z_STREAM_END means done.
            const bool drained = stream.avail_in == 0 && stream.avail_out != 0;
            if (flush == Z_FINISH ? status == Z_STREAM_END : drained)
                break;
        }
        above = row;
    }
    deflateEnd(&stream);
    // Trims the buffer to the bytes actually produced.
    strip.deflated.resize(produced);
    strip.ok = ok;
}

// A PNG chunk is a big-endian length, a four-letter type, the data, then a CRC-32 over the type
// and data only. That is why `start` is taken after the length is appended.
void appendChunk(QByteArray& file, const char* type, const char* data, qsizetype size)
{
    uchar length[4];
    qToBigEndian(quint32(size), length);
    file.append(reinterpret_cast<const char*>(length), 4);
    const qsizetype start = file.size();
    file.append(type, 4);
    file.append(data, size);
    uchar crc[4];
    qToBigEndian(quint32(crc32_z(0, reinterpret_cast<const Bytef*>(file.constData() + start),
                                 size_t(size) + 4)),
                 crc);
    file.append(reinterpret_cast<const char*>(crc), 4);
}

void appendData(QByteArray& file, const QByteArray& data)
{
    for (qsizetype at = 0; at < data.size(); at += LargestChunk)
        appendChunk(file, "IDAT", data.constData() + at, std::min(LargestChunk, data.size() - at));
}

} // namespace

QByteArray encodePng(const QImage& image)
{
    const RawRows rows(image);
    if (rows.isNull() || rows.width() == 0 || rows.height() == 0)
        return QByteArray();

    // One strip for each 64 rows, at least one, and no more than the core count or 16. With 1000
    // rows and 8 cores, 1000 / 64 gives 15, which is clamped to 8.
    const int cores = std::max(1, QThread::idealThreadCount());
    const int stripCount = std::clamp(rows.height() / RowsPerStripAtLeast, 1, std::min(cores, 16));
    std::vector<Strip> strips(static_cast<size_t>(stripCount));
    for (int i = 0; i < stripCount; ++i) {
        // The products are taken in 64 bits so that height × i cannot overflow. With 1000 rows and
        // 8 strips each strip takes 125 rows; an uneven height spreads its remainder across the
        // strips.
        strips[size_t(i)].first = int(qint64(rows.height()) * i / stripCount);
        strips[size_t(i)].end = int(qint64(rows.height()) * (i + 1) / stripCount);
    }
    {
        // jthreads join when this block ends, so every strip is finished before any result is
        // read; strip 0 runs on the calling thread meanwhile.
        std::vector<std::jthread> helpers;
        for (int i = 1; i < stripCount; ++i)
            helpers.emplace_back([&rows, &strips, i, stripCount] {
                deflateStrip(rows, strips[size_t(i)], i + 1 == stripCount);
            });
        deflateStrip(rows, strips[0], stripCount == 1);
    }
    uLong adler = strips[0].adler;
    qsizetype total = 0;
    for (const Strip& strip : strips) {
        if (!strip.ok)
            return QByteArray();
        total += strip.deflated.size();
    }
    // adler32_combine needs the length of the second piece: each row of the strip counts rowBytes
    // plus its filter byte.
    for (size_t i = 1; i < strips.size(); ++i)
        adler = adler32_combine(adler, strips[i].adler,
                                (rows.rowBytes() + 1) * (strips[i].end - strips[i].first));

    QByteArray file;
    // An estimate of the finished size: signature, IHDR chunk, data, zlib header and trailer, and
    // the chunk overheads, so that appending seldom reallocates.
    file.reserve(8 + 25 + total + 2 + 4 + 12 * (stripCount + 2) + 12);
    file.append("\x89PNG\r\n\x1a\n", 8);
    uchar header[13];
    qToBigEndian(quint32(rows.width()), header);
    qToBigEndian(quint32(rows.height()), header + 4);
    header[8] = 8;                            // bits a channel
    header[9] = rows.alpha() ? 6 : 2;         // RGBA or RGB
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filters, no interlace
    appendChunk(file, "IHDR", reinterpret_cast<const char*>(header), 13);
    // Every picture is sRGB once decoded: said so, with the perceptual intent.
    appendChunk(file, "sRGB", "\0", 1);
    // The zlib wrapper around the joined raw streams: its header, then its check sum.
    appendChunk(file, "IDAT", "\x78\x01", 2);
    // The pieces follow the zlib header in strip order. A decoder joins all IDAT data together, so
    // chunk boundaries need not match strip boundaries.
    for (const Strip& strip : strips)
        appendData(file, strip.deflated);
    uchar check[4];
    qToBigEndian(quint32(adler), check);
    // The combined Adler-32, big-endian, closes the zlib stream as its trailer.
    appendChunk(file, "IDAT", reinterpret_cast<const char*>(check), 4);
    appendChunk(file, "IEND", "", 0);
    return file;
}

} // namespace tavro
