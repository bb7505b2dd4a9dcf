#include "exif_orientation.h"

#include "codecs/cost/png_chunks.h"
#include "codecs/cost/tiff_reader.h"

#include <QtEndian>

namespace tavro {

namespace {

constexpr quint16 kOrientationTag = 0x0112;

// The EXIF block a PNG carries in its eXIf chunk, which comes before the picture's data.
QByteArrayView pngExif(QByteArrayView png)
{
    PngChunks chunks(png);
    while (const auto chunk = chunks.next()) {
        if (!chunk->inside || chunk->type == "IDAT" || chunk->type == "IEND")
            break;
        if (chunk->type == "eXIf")
            return chunk->data;
    }
    return {};
}

// The EXIF block of a WebP's extended form, after its optional "Exif\0\0".
QByteArrayView webpExif(QByteArrayView webp)
{
    if (webp.size() < 12 || webp.first(4) != "RIFF" || webp.sliced(8, 4) != "WEBP")
        return {};
    for (qsizetype at = 12; at + 8 <= webp.size();) {
        const qint64 length = qFromLittleEndian<quint32>(webp.data() + at + 4);
        if (length > webp.size() - at - 8)
            break;
        if (webp.sliced(at, 4) == "EXIF") {
            QByteArrayView exif = webp.sliced(at + 8, qsizetype(length));
            if (exif.startsWith(QByteArrayView("Exif\0\0", 6)))
                exif = exif.sliced(6);
            return exif;
        }
        at += 8 + qsizetype(length) + (length & 1); // chunks are padded to even sizes
    }
    return {};
}

} // namespace

int exifBlockOrientation(QByteArrayView block)
{
    // An EXIF block is a classic TIFF's header and directory.
    const auto tiff = tiffReader(block);
    if (!tiff || tiff->big)
        return 1;
    const qint64 directory = tiff->firstDirectory();
    if (directory < 8 || !tiff->holds(directory, tiff->countBytes()))
        return 1;
    const qint64 entries = tiff->entryCount(directory);
    for (qint64 index = 0; index < entries; ++index) {
        const qint64 entry = directory + tiff->countBytes() + index * tiff->entryBytes();
        if (!tiff->holds(entry, tiff->entryBytes()))
            break;
        if (tiff->u16(entry) == kOrientationTag && tiff->u16(entry + 2) == 3) {
            const int orientation = int(tiff->value(entry));
            return orientation >= 1 && orientation <= 8 ? orientation : 1;
        }
    }
    return 1;
}

int declaredExifOrientation(const QByteArray& format, QByteArrayView bytes)
{
    if (format == "png")
        return exifBlockOrientation(pngExif(bytes));
    if (format == "webp")
        return exifBlockOrientation(webpExif(bytes));
    return 1;
}

} // namespace tavro
