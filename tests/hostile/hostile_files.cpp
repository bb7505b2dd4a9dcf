/*
 * Builds in memory the picture files the tests load. Hostile files declare sizes, counts or work
 * far beyond the bytes they carry; small honest files cover each kind the loader reads; HEIF and
 * AVIF cases, large photo-like JPEGs and files with names in other encodings complete the lists.
 * Each entry holds a name, a description and the bytes, and some also hold the name's own bytes.
 * The helpers either encode a noise or gradient image through Qt's writers and patch its headers,
 * or put the format's fields together one by one.
 */
#include "hostile_files.h"

#include "support/file_bytes.h"
#include "support/heif_files.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <array>
#include <cmath>

namespace tavro::test {
namespace {

// Four bytes holding the value most significant byte first, the order PNG lengths and CRCs use.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

// Encodes the image into memory through Qt's writer for the named format; progressive asks the
// writer for progressive scans.
QByteArray encode(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Fixed seeds make the noise, and so every file built from it, the same on each run. Noise
// compresses poorly, so the encoded files carry real coded data.
QImage greyNoise(int side)
{
    QImage image(side, side, QImage::Format_Grayscale8);
    QRandomGenerator random(11);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.scanLine(y)[x] = uchar(random.bounded(256));
    }
    return image;
}

QImage colourNoise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The seed differs from greyNoise's, so the two kinds of noise differ.
    QRandomGenerator random(13);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate());
    }
    return image;
}

// The first scan header of a JPEG cut down to its first component: the frame keeps
// the others, which no scan then brings.
QByteArray withFirstScanOfOneComponent(const QByteArray& jpeg)
{
    // The JPEG must contain a scan header. Its two-byte length follows the marker, and the
    // component count comes after that.
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype length = qFromBigEndian<quint16>(jpeg.constData() + scan + 2);
    const int count = quint8(jpeg[scan + 4]);
    // Count, then one component's selector and tables, then the spectral selection.
    const QByteArray header = QByteArray("\xFF\xDA\x00\x08\x01", 5) + jpeg.mid(scan + 5, 2) +
                              jpeg.mid(scan + 5 + 2 * count, 3);
    // The new header replaces the old one whole, since the original length skips past it. Its
    // length of 8 is 2 for the field itself, 1 for the count, 2 for the one component and 3 for
    // the selection; with three components the kept selection is read from scan + 11.
    return jpeg.left(scan) + header + jpeg.mid(scan + 2 + length);
}

// A JPEG's frame marked arithmetic-coded: its Huffman-coded data is then read as
// arithmetic-coded, which runs over every block however little the data holds.
QByteArray markedArithmetic(QByteArray jpeg)
{
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // Only the marker's second byte changes, so the frame's length and fields stay as encoded.
    jpeg[frame + 1] = char(0xC9);
    return jpeg;
}

// `count` comment segments of `length` bytes (the largest by default) after the start
// marker.
QByteArray withComments(const QByteArray& jpeg, int count, quint16 length = 65533)
{
    QByteArray comment = QByteArray("\xFF\xFE\0\0", 4) + QByteArray(length, 'c');
    // The length counts its own two bytes but not the marker, so a body of 65533 bytes gives
    // 65535, the largest the field holds. At 65537 bytes a segment, 260 segments come to about 17
    // MB.
    qToBigEndian<quint16>(quint16(length + 2), comment.data() + 2);
    // The segments go right after the two-byte start marker, before every other segment.
    return jpeg.left(2) + comment.repeated(count) + jpeg.mid(2);
}

// A JPEG's frame header rewritten to declare another size; its scans stay as they were.
QByteArray withFrameSize(QByteArray jpeg, int width, int height)
{
    // Searches from byte 2 for the first frame header of either listed kind. The bound keeps both
    // size fields inside the file.
    for (qsizetype at = 2; at + 9 < jpeg.size(); ++at) {
        const auto marker = quint8(jpeg[at + 1]);
        if (quint8(jpeg[at]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            // Height sits five bytes past the marker and width seven, each 16 bits big-endian, so
            // sides above 65535 cannot be stored; a file without such a header comes back
            // unchanged.
            qToBigEndian<quint16>(quint16(height), jpeg.data() + at + 5);
            qToBigEndian<quint16>(quint16(width), jpeg.data() + at + 7);
            break;
        }
    }
    return jpeg;
}

// The first scan of a progressive JPEG (its DC coefficients) repeated `times` times: each
// repetition is legal, and each walks every block of the picture again.
QByteArray repeatedFirstScan(const QByteArray& jpeg, int times)
{
    const qsizetype firstScan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    qsizetype next = firstScan + 2 + qFromBigEndian<quint16>(jpeg.constData() + firstScan + 2);
    // The scan's data runs until the next real marker: an FF followed by neither a stuffed zero
    // nor a restart marker.
    while (next + 1 < jpeg.size() &&
           !(quint8(jpeg[next]) == 0xFF && quint8(jpeg[next + 1]) != 0x00 &&
             (quint8(jpeg[next + 1]) < 0xD0 || quint8(jpeg[next + 1]) > 0xD7)))
        ++next;
    const QByteArray scan = jpeg.mid(firstScan, next - firstScan);
    // The copies go back to back and an end marker closes the file, so whatever followed the first
    // scan is dropped.
    return jpeg.left(firstScan) + scan.repeated(times) + QByteArray("\xFF\xD9", 2);
}

QByteArray bmpFile(const QByteArray& infoAndData)
{
    // The 14-byte file header: total size, a reserved zero, and the pixel offset fixed at 14 + 40
    // + 8 = 62. Callers must therefore put exactly eight bytes between the info header and the
    // pixels.
    const QByteArray fileHeader =
        QByteArray("BM") + le32(quint32(14 + infoAndData.size())) + le32(0) + le32(14 + 40 + 8);
    return fileHeader + infoAndData;
}

quint32 crc32(const QByteArray& bytes)
{
    // A table-driven CRC-32 with the reflected polynomial, the check PNG stores after each chunk.
    // The table is built once, on first use.
    static const auto table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    // The register starts at all ones and is inverted at the end, as the standard CRC-32 does.
    return crc ^ 0xFFFFFFFFu;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    // The length counts the data alone; the CRC covers the type and the data but not the length.
    return be32(quint32(data.size())) + typed + be32(crc32(typed));
}

// A PNG declaring the size given, with image data for a single row.
QByteArray pngDeclaring(int width, int height)
{
    // The fields after the sides give eight bits a sample of colour type 6, then compression,
    // filter and interlace all zero.
    const QByteArray header =
        be32(quint32(width)) + be32(quint32(height)) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // A filter byte plus 16 pixels of four bytes: one row of a 16-pixel-wide picture, whatever
    // width is declared.
    const QByteArray row = QByteArray(1 + 4 * 16, '\0');
    // qCompress puts four bytes of uncompressed length before its zlib stream, and mid(4) keeps
    // the stream alone, which is what the data chunk holds.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(row).mid(4)) + pngChunk("IEND", {});
}

// A PNG of `width` x `height` of one flat colour, `depth` bits a sample of `colourType`,
// its text chunks after the header.
QByteArray flatPng(int width, int height, int depth, int colourType, const QByteArray& text = {})
{
    // Colour type 6 gives four channels, 2 three, 4 two, and any other one.
    const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
    const QByteArray header = be32(quint32(width)) + be32(quint32(height)) + char(depth) +
                              char(colourType) + QByteArray(3, '\0');
    // Each row is a filter byte plus width × channels × depth / 8 zero bytes. At 6500 wide in
    // 16-bit grey that is 13001 bytes a row, about 84.5 MB before compression.
    const QByteArray rows =
        QByteArray(1 + qsizetype(width) * channels * depth / 8, '\0').repeated(height);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + text +
           pngChunk("IDAT", qCompress(rows).mid(4)) + pngChunk("IEND", {});
}

// A compressed text chunk that inflates to `bytes` bytes.
QByteArray compressedText(qsizetype bytes)
{
    // The keyword, its ending zero, compression method zero, then the zlib stream. A run of one
    // letter compresses to very little, so twelve chunks of 8,000,000 bytes inflate to 96 MB from
    // a small file.
    return pngChunk("zTXt",
                    QByteArray("Comment\0\0", 9) + qCompress(QByteArray(bytes, 'a')).mid(4));
}

// The PNG with its first text chunk's length raised to 512 MB, the rest left as it was.
QByteArray textRunningPastTheEnd(QByteArray png)
{
    // The length field is the four bytes before the chunk type, so the PNG must hold a zTXt chunk.
    // Its CRC and the chunks after it stay unchanged, so the file claims 512 MB of text it does
    // not carry.
    const qsizetype text = png.indexOf("zTXt") - 4;
    png.replace(text, 4, be32(quint32(512) << 20));
    return png;
}

QByteArray icoHolding(const QByteArray& image)
{
    // A directory of one image. The image's offset of 22 is the 6-byte header plus the one 16-byte
    // entry, so the image follows at once.
    return words({0, 1, 1}) + QByteArray("\0\0\0\0", 4) + words({1, 32}) +
           le32(quint32(image.size())) + le32(22) + image;
}

QByteArray gifDeclaringScreen(int width, int height)
{
    // Only the screen's width and height are large; the single image descriptor that follows
    // covers one pixel at the origin.
    return QByteArray("GIF89a") + le16(width) + le16(height) + QByteArray("\x80\x00\x00", 3) +
           QByteArray("\x00\x00\x00\xff\xff\xff", 6) + QByteArray(",") + words({0, 0, 1, 1}) +
           QByteArray("\x00\x02\x02\x44\x01\x00;", 7);
}

// A small lossy WebP wrapped in an extended header declaring a canvas of the size given.
QByteArray webpDeclaring(int width, int height)
{
    // Drops the 12 bytes of the RIFF header and form type to keep the encoded chunk, then puts an
    // extended chunk before it. Each canvas side is stored less one in three little-endian bytes,
    // so 16384 is written as 16383.
    const QByteArray inner = encode(colourNoise(4), "webp").mid(12);
    const QByteArray extended = QByteArray("VP8X") + le32(10) + QByteArray(4, '\0') +
                                le32(quint32(width - 1)).left(3) +
                                le32(quint32(height - 1)).left(3);
    // The RIFF size counts the form type, the 18-byte extended chunk and the inner chunk.
    return QByteArray("RIFF") + le32(quint32(4 + extended.size() + inner.size())) + "WEBP" +
           extended + inner;
}

// A little-endian TIFF of 8-bit grey declaring the size given, with one row of data.
QByteArray tiffDeclaring(int width, int height)
{
    // Each entry is a tag, a type, a count of one and a four-byte value field; a type 3 value
    // fills only its first two bytes.
    const auto entry = [](int tag, int type, quint32 value) {
        return le16(tag) + le16(type) + le32(1) +
               (type == 3 ? le16(int(value)) + le16(0) : le32(value));
    };
    // Data starts after the 8-byte header, the 2-byte entry count, nine 12-byte entries and the
    // 4-byte next-directory offset: 122.
    const quint32 data = 8 + 2 + 9 * 12 + 4;
    const QByteArray directory =
        le16(9) + entry(256, 4, quint32(width)) + entry(257, 4, quint32(height)) +
        entry(258, 3, 8) + entry(259, 3, 1) + entry(262, 3, 1) + entry(273, 4, data) +
        entry(277, 3, 1) + entry(278, 4, quint32(height)) + entry(279, 4, 64) + le32(0);
    // Only 64 bytes of data follow, however large the declared sides.
    return QByteArray("II*\0", 4) + le32(8) + directory + QByteArray(64, '\x80');
}

// A BigTIFF (eight-byte offsets, counts and entry fields) of one flat grey of 16-bit
// samples, whose strip holds one row; every other row is declared, none is stored.
QByteArray bigTiffOf16BitGrey(int width, int height)
{
    const auto le64 = [](quint64 value) {
        return le32(quint32(value)) + le32(quint32(value >> 32));
    };
    // BigTIFF entries are 20 bytes: tag, type, an eight-byte count and an eight-byte value field.
    const auto entry = [&](int tag, int type, quint64 value) {
        return le16(tag) + le16(type) + le64(1) +
               (type == 3 ? le16(int(value)) + QByteArray(6, '\0') : le64(value));
    };
    const quint64 rowBytes = quint64(width) * 2;
    // Data starts after the 16-byte header, the eight-byte entry count, nine entries and the
    // eight-byte next offset: 212. One row of 6500 samples is 13000 bytes.
    const quint64 data = 16 + 8 + 9 * 20 + 8;
    const QByteArray directory =
        le64(9) + entry(256, 16, quint64(width)) + entry(257, 16, quint64(height)) +
        entry(258, 3, 16) + entry(259, 3, 1) + entry(262, 3, 1) + entry(273, 16, data) +
        entry(277, 3, 1) + entry(278, 16, 1) + entry(279, 16, rowBytes) + le64(0);
    return QByteArray("II+\0\x08\0\0\0", 8) + le64(16) + directory +
           QByteArray(qsizetype(rowBytes), '\x80');
}

// Run-length bitmap data that ends at once: every pixel is declared, none is stored.
QByteArray emptyRunLengthDib(int width, int height)
{
    // The eight bytes fill the slot bmpFile's pixel offset leaves; the two bytes after them end
    // the run-length data at once.
    return dibHeader(width, height, 8, 1, 2) + QByteArray("\0\0\0\0\xff\xff\xff\0", 8) +
           QByteArray::fromHex("0001");
}

QByteArray oneByOneDib()
{
    // One 24-bit pixel padded to a four-byte row.
    return dibHeader(1, 1, 24) + QByteArray("\x00\x00\xff\x00", 4);
}

QByteArray repeated(const QByteArray& record, int times)
{
    return record.repeated(times);
}

// Spikes from edge to edge of the 16-bit plane, in an order that makes every edge
// cross most others.
QByteArray spikesAcrossThePlane(int points)
{
    QByteArray coordinates;
    for (int i = 0; i < points; ++i) {
        // Multiplying by the prime 7919 visits every value below points once, in scattered order,
        // whenever 7919 does not divide points, as with 32000. Odd steps sit on the right edge and
        // even ones on the left. For i = 1 the step is 7919, which gives (32767, −32768 +
        // 518971665 / 32000) = (32767, −16551).
        const int step = int(qint64(i) * 7919 % points);
        coordinates +=
            words({(step % 2) ? 32767 : -32768, -32768 + int(qint64(65535) * step / points)});
    }
    return wmfRecord(0x0324, le16(points) + coordinates);
}

// A star of `points` corners on a circle filling the picture, each joined to the one
// almost opposite.
QByteArray starInThePicture(int points)
{
    QByteArray coordinates;
    for (int i = 0; i < points; ++i) {
        // Corner i takes position i × (points / 2 − 1) mod points on the circle. For 1000 points
        // each step is 499 of 1000 positions, just short of half a turn, and since 499 and 1000
        // share no factor all corners differ. A radius of 16000 keeps the coordinates within 16
        // bits.
        const double angle = 2 * M_PI * double(qint64(i) * (points / 2 - 1) % points) / points;
        coordinates += words({int(16000 * std::cos(angle)), int(16000 * std::sin(angle))});
    }
    return wmfRecord(0x0324, le16(points) + coordinates);
}

// A placeable picture an inch square whose window spans the 16-bit plane, filled red.
QByteArray filledOnThePlane(const QByteArray& shapes)
{
    const QByteArray brush = wmfRecord(0x02FC, words({0}) + le32(0x0000FF) + words({0}));
    // The shapes are the last records, after the fixed set-up and the brush built above.
    return wmfPlaceable(1000, 1000, 1000) +
           wmfFile(wmfRecord(0x0103, words({8})) + wmfRecord(0x020B, words({-16384, -16384})) +
                   wmfRecord(0x020C, words({32767, 32767})) + brush +
                   wmfRecord(0x012D, words({0})) + shapes);
}

} // namespace

// Every entry is rebuilt on each call, including the encodings and files of many megabytes.
QList<HostileFile> hostileFiles()
{
    // Several entries start from these two 64 × 64 noise JPEGs and rewrite only their headers.
    const QByteArray greyJpeg = encode(greyNoise(64), "jpeg");
    const QByteArray progressiveJpeg = encode(greyNoise(64), "jpeg", true);
    const QByteArray pen = wmfRecord(0x02FA, words({0, 1, 0}) + le32(0));
    const QByteArray brush = wmfRecord(0x02FC, words({0}) + le32(0x0000FF) + words({0}));

    // Every side passed to withFrameSize fits its 16-bit fields.
    return {
        {"bmp-run-length-16384.bmp", "64 bytes of run-length BMP declaring 16384 x 16384",
         bmpFile(emptyRunLengthDib(16384, 16384))},
        {"bmp-sizes-that-wrap.bmp", "width, height and depth whose product wraps 64 bits",
         bmpFile(dibHeader(0x7FFFFFFF, 0x7FFFFFFF, 32) + QByteArray(8, '\0'))},
        {"gif-screen-30000x8000.gif", "a one-pixel frame on a screen of 240 megapixels",
         gifDeclaringScreen(30000, 8000)},
        {"ico-png-20000x10000.ico", "an icon whose PNG declares 200 megapixels",
         icoHolding(pngDeclaring(20000, 10000))},
        {"jpeg-baseline-16384.jpg", "a 64 x 64 baseline JPEG declaring 16384 x 16384",
         withFrameSize(greyJpeg, 16384, 16384)},
        {"jpeg-one-component-scan-16384.jpg",
         "a colour JPEG of 16384 x 16384 whose only scan carries one of its three components",
         withFrameSize(withFirstScanOfOneComponent(encode(colourNoise(64), "jpeg")), 16384, 16384)},
        {"jpeg-arithmetic-16384.jpg", "an arithmetic-coded JPEG declaring 16384 x 16384",
         markedArithmetic(withFrameSize(greyJpeg, 16384, 16384))},
        {"jpeg-comments-17mb.jpg", "a small JPEG after 17 MB of comment segments",
         withComments(greyJpeg, 260)},
        {"ico-png-text-chunks.ico", "a 16 x 16 PNG icon with twelve compressed text chunks",
         icoHolding(flatPng(16, 16, 8, 6, compressedText(8'000'000).repeated(12)))},
        {"ico-png-16-bit-grey-6500.ico", "an icon holding a flat 16-bit grey PNG of 6500 x 6500",
         icoHolding(flatPng(6500, 6500, 16, 0))},
        {"bmp-top-down.bmp", "an honest BMP stored top row first (its height negative)",
         bmpFile(dibHeader(2, -2, 24) + QByteArray(8, '\0') + // where a colour table may be
                 QByteArray::fromHex("0000ffff00000000"       // red, blue
                                     "00ff00ffffff0000"))},   // green, white
        {"jpeg-progressive-16384.jpg", "a 64 x 64 progressive JPEG declaring 16384 x 16384",
         withFrameSize(progressiveJpeg, 16384, 16384)},
        {"jpeg-progressive-3000-scans.jpg", "one scan repeated 3000 times over 4096 x 4096",
         repeatedFirstScan(withFrameSize(progressiveJpeg, 4096, 4096), 3000)},
        {"png-20000x10000.png", "one row of a PNG declaring 200 megapixels",
         pngDeclaring(20000, 10000)},
        {"png-16-bit-grey-6500.png", "a flat 16-bit PNG of 42 megapixels, 8 bytes a pixel",
         flatPng(6500, 6500, 16, 0)},
        {"png-text-past-the-end.png",
         "a 16 x 16 PNG whose text chunk declares 512 MB, far past the end of the file",
         textRunningPastTheEnd(flatPng(16, 16, 8, 6, compressedText(1000)))},
        {"tiff-big-16-bit-grey-6500.tif",
         "one row of a BigTIFF of 16-bit grey declaring 42 megapixels, 8 bytes a pixel",
         bigTiffOf16BitGrey(6500, 6500)},
        {"tiff-30000x8000.tif", "one row of a TIFF declaring 240 megapixels",
         tiffDeclaring(30000, 8000)},
        {"webp-16384x16384.webp", "a 4 x 4 WebP on a canvas of 268 megapixels",
         webpDeclaring(16384, 16384)},
        {"wmf-copy-beyond-bitmap.wmf", "a 1 x 1 bitmap copied from a 32767 x 32767 source",
         wmfDrawing(stretchDib(oneByOneDib(), 32767, 32767))},
        {"wmf-mirrored-copy-beyond-bitmap.wmf", "the same, mirrored both ways",
         wmfDrawing(stretchDib(oneByOneDib(), -32767, -32767, 32766, 32766))},
        {"wmf-run-length-bitmap.wmf", "a run-length bitmap of 8192 x 8192 in 100 bytes",
         wmfDrawing(stretchDib(emptyRunLengthDib(8192, 8192)))},
        {"wmf-run-length-bitmaps.wmf", "four run-length bitmaps of 4096 x 4096",
         wmfDrawing(repeated(stretchDib(emptyRunLengthDib(4096, 4096)), 4))},
        {"wmf-pattern-4096.wmf", "a pattern brush of 4096 x 4096 filling the picture",
         wmfDrawing(wmfRecord(0x0142, words({5, 0}) + emptyRunLengthDib(4096, 4096)) +
                    wmfRecord(0x012D, words({0})) +
                    wmfRecord(0x061D, le32(0x00F00021) + words({100, 100, 0, 0})))},
        {"wmf-placeable-16384.wmf", "a placeable box of 16384 x 16384 pixels",
         wmfPlaceable(16384, 16384, 96) +
             wmfFile(wmfRecord(0x041B, words({16000, 16000, 100, 100})))},
        {"wmf-saved-states.wmf", "400,000 saved states never restored",
         wmfDrawing(brush + wmfRecord(0x012D, words({0})) +
                    repeated(wmfRecord(0x001E, {}), 400'000) +
                    wmfRecord(0x041B, words({90, 90, 10, 10})))},
        {"wmf-object-table.wmf", "300,000 pens in a table of 65535 slots",
         wmfDrawing(repeated(pen, 300'000), 65535)},
        {"wmf-records.wmf", "more records than any picture needs",
         wmfDrawing(repeated(wmfRecord(0x0214, words({1, 1})), 600'000))},
        {"wmf-polygon-32000-spikes.wmf", "a polygon of 32000 spikes crossing each other",
         filledOnThePlane(spikesAcrossThePlane(32000))},
        {"wmf-polygon-star.wmf", "a star of 1000 corners, each edge crossing most others",
         filledOnThePlane(starInThePicture(1000))},
        {"wmf-slow-drawing.wmf", "200,000 wide-pen ellipses",
         wmfDrawing(wmfRecord(0x02FA, words({0, 40, 0}) + le32(0xFF)) +
                    wmfRecord(0x012D, words({0})) +
                    repeated(wmfRecord(0x0418, words({95, 95, 5, 5})), 200'000))},
    };
}

QList<HostileFile> smallPictures()
{
    // The gradient moves every channel across the picture: x × 10 reaches 230 at the last column,
    // y × 15 reaches 225 at the last row and blue falls to 25, so each value stays within a byte.
    QImage colours(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y) {
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y, qRgb(x * 10, y * 15, 255 - x * 10));
    }
    // Run-length rows: a run of colour 1, a literal of three, end of line; then the end.
    const QByteArray runs = QByteArray::fromHex("0601000301020100"
                                                "0000"
                                                "0402"
                                                "0001");
    // Each format Qt writes is encoded directly; the run-length BMP is put together by hand, with
    // the eight table bytes bmpFile's offset expects.
    return {
        {"baseline.jpg", "baseline JPEG", encode(colours, "jpeg")},
        {"progressive.jpg", "progressive JPEG", encode(colours, "jpeg", true)},
        {"grey.jpg", "greyscale JPEG", encode(greyNoise(16), "jpeg")},
        {"colours.bmp", "24-bit BMP", encode(colours, "bmp")},
        {"mono.bmp", "1-bit BMP", encode(colours.convertToFormat(QImage::Format_Mono), "bmp")},
        {"indexed.bmp", "8-bit BMP",
         encode(colours.convertToFormat(QImage::Format_Indexed8), "bmp")},
        {"run-length.bmp", "8-bit run-length BMP",
         bmpFile(dibHeader(8, 2, 8, 1, 2) + QByteArray("\0\0\0\0\xff\xff\xff\0", 8) + runs)},
        {"icon.ico", "icon", encode(colours, "ico")},
        {"colours.png", "PNG", encode(colours, "png")},
        {"colours.webp", "lossy WebP", encode(colours, "webp")},
        {"colours.tif", "TIFF", encode(colours, "tiff")},
        // One of each kind the loader charges apart, small enough to mutate.
        {"top-down.bmp", "24-bit BMP stored top row first",
         bmpFile(dibHeader(2, -2, 24) + QByteArray(8, '\0') +
                 QByteArray::fromHex("0000ffff0000000000ff00ffffff0000"))},
        {"one-component-scan.jpg", "colour JPEG whose only scan carries one component",
         withFirstScanOfOneComponent(encode(colours, "jpeg"))},
        {"arithmetic.jpg", "JPEG marked arithmetic-coded",
         markedArithmetic(encode(colours, "jpeg"))},
        {"comments.jpg", "JPEG after comment segments",
         withComments(encode(colours, "jpeg"), 4, 1000)},
        {"icon-png-16-bit.ico", "icon holding a 16-bit PNG", icoHolding(flatPng(16, 16, 16, 6))},
        {"icon-png-text.ico", "icon holding a PNG with a compressed text chunk",
         icoHolding(flatPng(16, 16, 8, 6, compressedText(1'000'000)))},
    };
}

QList<HostileFile> heifFiles()
{
    // Red on the left, blue on the right: shows which way a picture came out.
    QImage halves(64, 48, QImage::Format_RGB32);
    // The fill is red, and the loop then paints from column 32 on in blue.
    halves.fill(qRgb(255, 0, 0));
    for (int y = 0; y < halves.height(); ++y) {
        for (int x = halves.width() / 2; x < halves.width(); ++x)
            halves.setPixel(x, y, qRgb(0, 0, 255));
    }
    QImage translucent(64, 48, QImage::Format_ARGB32);
    translucent.fill(qRgba(0, 128, 255, 128));
    const auto heic = heifEncoded(halves, HeifKind::Heic);
    const auto avif = heifEncoded(halves, HeifKind::Avif);
    const auto thumbnailed = heifEncoded(halves, HeifKind::Heic, {"-t", "16"});
    const auto withAlpha = heifEncoded(translucent, HeifKind::Avif);
    // If any of the four encodings fails, the whole list comes back empty, so callers get every
    // HEIF case or none.
    if (!heic || !avif || !thumbnailed || !withAlpha)
        return {};
    // The cut-short HEIC drops its last 40 bytes.
    return {
        {"heic-16384x16384.heic", "a 64 x 48 HEIC declaring 268 megapixels",
         withDeclaredHeifSize(*heic, 16384, 16384)},
        {"avif-29000x29000.avif", "a 64 x 48 AVIF declaring 841 megapixels",
         withDeclaredHeifSize(*avif, 29000, 29000)},
        {"heic-40000x40000.heic", "a 64 x 48 HEIC declaring sides past any picture's",
         withDeclaredHeifSize(*heic, 40000, 40000)},
        {"heic-cut-short.heic", "a HEIC cut off in its coded data", heic->left(heic->size() - 40)},
        {"honest.heic", "HEIC", *heic},
        {"honest.avif", "AVIF", *avif},
        {"honest-thumbnail.heic", "HEIC with a thumbnail", *thumbnailed},
        {"honest-alpha.avif", "AVIF with transparency", *withAlpha},
        // Stored lying on their side, turned upright by the file: red above, blue below.
        {"honest-turned.heic", "HEIC turned a quarter clockwise", withHeifRotation(*heic, 3)},
        {"honest-turned.avif", "AVIF turned a quarter clockwise", withHeifRotation(*avif, 3)},
    };
}

QList<HostileFile> photos()
{
    // Smooth shading under a light grain, as a photo has: large to decode, small to keep.
    QList<HostileFile> files;
    for (int index = 1; index <= 6; ++index) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        // Each photo has its own seed, so the six files differ.
        QRandomGenerator random{quint32(index)};
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = int(random.bounded(16));
                // Red follows x / 16 and green y / 12, each plus grain of up to 15 and wrapped to
                // a byte; blue is index × 40, which is 240 for photo 6.
                line[x] =
                    qRgb((x / 16 + grain) & 0xFF, (y / 12 + grain) & 0xFF, (index * 40) & 0xFF);
            }
        }
        files.append({QStringLiteral("photo-%1.jpg").arg(index), "a 12-megapixel photo",
                      encode(image, "jpeg")});
    }
    return files;
}

QList<HostileFile> oddlyNamedPictures()
{
    const QByteArray picture = encode(greyNoise(16), "bmp");
    // The last two entries share one display name and differ only in the name's bytes.
    return {
        {"café.bmp", "a name in Latin-1", picture, QByteArray("caf\xe9.bmp")},
        {"日本の写真.bmp", "a name in Shift_JIS", picture,
         QByteArray("\x93\xfa\x96\x7b\x82\xcc\x8e\xca\x90\x5e.bmp")},
        // The same name twice, in UTF-8 and in Shift_JIS: only the first can be listed.
        {"写真.bmp", "a name in UTF-8", picture},
        {"写真.bmp", "the same name in Shift_JIS", picture, QByteArray("\x8e\xca\x90\x5e.bmp")},
    };
}

QByteArray hostileFile(const QString& name)
{
    // Returns the first entry whose name matches exactly; an unknown name gives empty bytes.
    for (const HostileFile& file : hostileFiles()) {
        if (file.name == name)
            return file.bytes;
    }
    return {};
}

} // namespace tavro::test
