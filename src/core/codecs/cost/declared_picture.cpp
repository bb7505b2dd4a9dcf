/*
 * Reads a picture's declared size and sample depth straight from PNG, WebP and TIFF headers,
 * checking lengths before reading. PNG and WebP fields sit at fixed offsets of the first chunk.
 * TIFF goes through a TiffReader, one directory at a time, following next-directory offsets only
 * forward.
 */
#include "declared_picture.h"

#include "codecs/cost/png_chunks.h"
#include "codecs/cost/tiff_reader.h"

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <utility>

namespace tavro {
namespace {

int clampedSide(quint64 side)
{
    // Caps a declared side at INT_MAX so that QSize never receives a negative side.
    return int(std::min<quint64>(side, std::numeric_limits<int>::max()));
}

quint32 littleEndian24(const char* at)
{
    // Each byte goes through quint8 first so a signed char cannot spread its sign bits into the
    // result.
    return quint32(quint8(at[0])) | quint32(quint8(at[1])) << 8 | quint32(quint8(at[2])) << 16;
}

} // namespace

std::optional<DeclaredPicture> readPngHeader(QByteArrayView bytes)
{
    // 29 bytes reach past IHDR's width at offset 16, height at 20 and bit depth at 24. A depth of
    // 16 gives 8 bytes per pixel, any other depth 4.
    if (bytes.size() < 29 || bytes.first(8) != PngSignature ||
        bytes.sliced(12, 4) != QByteArrayView("IHDR"))
        return std::nullopt;
    DeclaredPicture picture;
    picture.size = QSize(clampedSide(qFromBigEndian<quint32>(bytes.data() + 16)),
                         clampedSide(qFromBigEndian<quint32>(bytes.data() + 20)));
    picture.bytesPerPixel = quint8(bytes[24]) == 16 ? 8 : 4;
    return picture;
}

std::optional<DeclaredPicture> readWebpHeader(QByteArrayView bytes)
{
    if (bytes.size() < 30 || bytes.first(4) != QByteArrayView("RIFF") ||
        bytes.sliced(8, 4) != QByteArrayView("WEBP"))
        return std::nullopt;
    const QByteArrayView chunk = bytes.sliced(12, 4);
    const char* data = bytes.data() + 20;
    DeclaredPicture picture;
    if (chunk == QByteArrayView("VP8X")) {
        picture.animated = quint8(data[0]) & 0x02;
        // VP8X stores canvas width and height minus one in 24 bits each, and flag bit 0x02 marks
        // an animation.
        picture.size = QSize(int(littleEndian24(data + 4)) + 1, int(littleEndian24(data + 7)) + 1);
    } else if (chunk == QByteArrayView("VP8 ")) {
        // A plain VP8 frame keeps each side in the low 14 bits of a 16-bit field.
        picture.size = QSize(qFromLittleEndian<quint16>(data + 6) & 0x3FFF,
                             qFromLittleEndian<quint16>(data + 8) & 0x3FFF);
    } else if (chunk == QByteArrayView("VP8L")) {
        const quint32 bits = qFromLittleEndian<quint32>(data + 1);
        // VP8L packs width minus one and height minus one as consecutive 14-bit fields after its
        // signature byte.
        picture.size = QSize(int(bits & 0x3FFF) + 1, int((bits >> 14) & 0x3FFF) + 1);
    } else {
        return std::nullopt;
    }
    return picture;
}

namespace {

// The picture of the directory at `directory`, and where the next directory starts (0
// for none); nothing when the directory lies outside the file.
std::optional<std::pair<TiffDirectory, qint64>> readTiffDirectory(const TiffReader& tiff,
                                                                  qint64 directory)
{
    if (!tiff.holds(directory, tiff.countBytes()))
        return std::nullopt;
    const qint64 entries = tiff.entryCount(directory);
    const qint64 first = directory + tiff.countBytes();
    // The count is bounded by how many entries the whole file could hold before it is multiplied,
    // so the product cannot overflow.
    if (entries > tiff.bytes.size() / tiff.entryBytes() ||
        !tiff.holds(first, entries * tiff.entryBytes()))
        return std::nullopt;
    quint64 width = 0;
    quint64 height = 0;
    quint32 bitsPerSample = 1;
    quint64 subfileType = 0;
    for (qint64 index = 0; index < entries; ++index) {
        const qint64 entry = first + index * tiff.entryBytes();
        // These are the TIFF tags for subfile type, width, height and bits per sample. A missing
        // bits-per-sample tag leaves 1, so 4 bytes per pixel.
        switch (tiff.u16(entry)) {
        case 254:
            subfileType = tiff.value(entry);
            break;
        case 256:
            width = tiff.value(entry);
            break;
        case 257:
            height = tiff.value(entry);
            break;
        case 258: {
            // Samples that do not fit the entry keep their bits elsewhere; a photo's are
            // alike.
            const qint64 at = tiff.countOf(entry) * 2 <= tiff.fieldBytes()
                                  ? tiff.fieldOf(entry)
                                  : tiff.wide(tiff.fieldOf(entry));
            bitsPerSample = tiff.holds(at, 2) ? tiff.u16(at) : 8;
            break;
        }
        default:
            break;
        }
    }
    TiffDirectory page;
    page.picture.size = QSize(clampedSide(width), clampedSide(height));
    page.picture.bytesPerPixel = bitsPerSample > 8 ? 8 : 4;
    page.reduced = subfileType & 1;
    const qint64 next = first + entries * tiff.entryBytes();
    // The next-directory offset follows the entries. It is 0 when that offset lies beyond the
    // file, which ends the walk.
    return std::pair{page, tiff.holds(next, tiff.fieldBytes()) ? tiff.wide(next) : 0};
}

} // namespace

std::optional<DeclaredPicture> readTiffHeader(QByteArrayView bytes)
{
    const auto tiff = tiffReader(bytes);
    if (!tiff)
        return std::nullopt;
    const auto first = readTiffDirectory(*tiff, tiff->firstDirectory());
    if (!first)
        return std::nullopt;
    return first->first.picture;
}

std::vector<TiffDirectory> readTiffDirectories(QByteArrayView bytes, int most)
{
    std::vector<TiffDirectory> pages;
    const auto tiff = tiffReader(bytes);
    qint64 directory = tiff ? tiff->firstDirectory() : 0;
    // Directories only go forward here: a chain that turns back would never end.
    for (qint64 previous = 0; tiff && directory > previous && int(pages.size()) < most;) {
        const auto page = readTiffDirectory(*tiff, directory);
        if (!page)
            break;
        pages.push_back(page->first);
        previous = directory;
        directory = page->second;
    }
    return pages;
}

} // namespace tavro
