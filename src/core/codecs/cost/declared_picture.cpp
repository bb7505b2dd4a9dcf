#include "declared_picture.h"

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <utility>

namespace tavro {
namespace {

int clampedSide(quint64 side)
{
    return int(std::min<quint64>(side, std::numeric_limits<int>::max()));
}

quint32 littleEndian24(const char* at)
{
    return quint32(quint8(at[0])) | quint32(quint8(at[1])) << 8 | quint32(quint8(at[2])) << 16;
}

// A TIFF's numbers in the byte order its first two bytes name; a BigTIFF's offsets,
// counts and entries are twice as wide.
struct TiffReader
{
    QByteArrayView bytes;
    bool bigEndian = false;
    bool big = false; // BigTIFF

    bool holds(qint64 at, qint64 length) const
    {
        return at >= 0 && length >= 0 && at <= bytes.size() - length;
    }
    quint16 u16(qint64 at) const
    {
        return bigEndian ? qFromBigEndian<quint16>(bytes.data() + at)
                         : qFromLittleEndian<quint16>(bytes.data() + at);
    }
    quint32 u32(qint64 at) const
    {
        return bigEndian ? qFromBigEndian<quint32>(bytes.data() + at)
                         : qFromLittleEndian<quint32>(bytes.data() + at);
    }
    // An offset or a count: as wide as the file's kind makes it, past any file's size
    // when it would not fit a signed number.
    qint64 wide(qint64 at) const
    {
        if (!big)
            return u32(at);
        const quint64 value = bigEndian ? qFromBigEndian<quint64>(bytes.data() + at)
                                        : qFromLittleEndian<quint64>(bytes.data() + at);
        return qint64(std::min<quint64>(value, std::numeric_limits<qint64>::max()));
    }
    int countBytes() const { return big ? 8 : 2; }
    int entryBytes() const { return big ? 20 : 12; }
    int fieldBytes() const { return big ? 8 : 4; }
    qint64 entryCount(qint64 at) const { return big ? wide(at) : u16(at); }
    qint64 countOf(qint64 entry) const { return wide(entry + 4); }
    qint64 fieldOf(qint64 entry) const { return entry + 4 + fieldBytes(); }
    // An entry's first value, short, long or (in a BigTIFF) eight bytes long, held in
    // the entry itself.
    quint64 value(qint64 entry) const
    {
        switch (u16(entry + 2)) {
        case 3:
            return u16(fieldOf(entry));
        case 16:
            return big ? quint64(wide(fieldOf(entry))) : u32(fieldOf(entry));
        default:
            return u32(fieldOf(entry));
        }
    }
};

} // namespace

std::optional<DeclaredPicture> readPngHeader(QByteArrayView bytes)
{
    if (bytes.size() < 29 || bytes.first(8) != QByteArrayView("\x89PNG\r\n\x1a\n", 8) ||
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
        picture.size = QSize(int(littleEndian24(data + 4)) + 1, int(littleEndian24(data + 7)) + 1);
    } else if (chunk == QByteArrayView("VP8 ")) {
        picture.size = QSize(qFromLittleEndian<quint16>(data + 6) & 0x3FFF,
                             qFromLittleEndian<quint16>(data + 8) & 0x3FFF);
    } else if (chunk == QByteArrayView("VP8L")) {
        const quint32 bits = qFromLittleEndian<quint32>(data + 1);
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
    if (entries > tiff.bytes.size() / tiff.entryBytes() ||
        !tiff.holds(first, entries * tiff.entryBytes()))
        return std::nullopt;
    quint64 width = 0;
    quint64 height = 0;
    quint32 bitsPerSample = 1;
    quint64 subfileType = 0;
    for (qint64 index = 0; index < entries; ++index) {
        const qint64 entry = first + index * tiff.entryBytes();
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
    return std::pair{page, tiff.holds(next, tiff.fieldBytes()) ? tiff.wide(next) : 0};
}

std::optional<TiffReader> tiffReader(QByteArrayView bytes)
{
    if (bytes.size() < 8)
        return std::nullopt;
    TiffReader tiff{bytes, bytes.first(2) == QByteArrayView("MM")};
    if (!tiff.bigEndian && bytes.first(2) != QByteArrayView("II"))
        return std::nullopt;
    tiff.big = tiff.u16(2) == 43;
    if (tiff.big ? bytes.size() < 16 || tiff.u16(4) != 8 : tiff.u16(2) != 42)
        return std::nullopt;
    return tiff;
}

} // namespace

std::optional<DeclaredPicture> readTiffHeader(QByteArrayView bytes)
{
    const auto tiff = tiffReader(bytes);
    if (!tiff)
        return std::nullopt;
    const auto first = readTiffDirectory(*tiff, tiff->wide(tiff->big ? 8 : 4));
    if (!first)
        return std::nullopt;
    return first->first.picture;
}

std::vector<TiffDirectory> readTiffDirectories(QByteArrayView bytes, int most)
{
    std::vector<TiffDirectory> pages;
    const auto tiff = tiffReader(bytes);
    qint64 directory = tiff ? tiff->wide(tiff->big ? 8 : 4) : 0;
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
