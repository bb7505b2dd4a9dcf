#include "exif_orientation.h"

#include <QtEndian>

namespace tavro {

namespace {

constexpr quint16 kOrientationTag = 0x0112;

// The EXIF block a PNG carries in its eXIf chunk, which comes before the picture's data.
QByteArrayView pngExif(QByteArrayView png)
{
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qint64 length = qFromBigEndian<quint32>(png.data() + at);
        if (length > png.size() - at - 12)
            break;
        const QByteArrayView type = png.sliced(at + 4, 4);
        if (type == "eXIf")
            return png.sliced(at + 8, qsizetype(length));
        if (type == "IDAT" || type == "IEND")
            break;
        at += 12 + qsizetype(length);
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

int exifBlockOrientation(QByteArrayView tiff)
{
    if (tiff.size() < 8)
        return 1;
    const bool big = tiff.first(2) == "MM";
    if (!big && tiff.first(2) != "II")
        return 1;
    const auto u16 = [&](qint64 at) {
        return big ? qFromBigEndian<quint16>(tiff.data() + at)
                   : qFromLittleEndian<quint16>(tiff.data() + at);
    };
    const auto u32 = [&](qint64 at) {
        return big ? qFromBigEndian<quint32>(tiff.data() + at)
                   : qFromLittleEndian<quint32>(tiff.data() + at);
    };
    if (u16(2) != 42)
        return 1;
    const qint64 directory = u32(4);
    if (directory < 8 || directory > tiff.size() - 2)
        return 1;
    const qint64 entries = u16(directory);
    for (qint64 index = 0; index < entries; ++index) {
        const qint64 entry = directory + 2 + index * 12;
        if (entry > tiff.size() - 12)
            break;
        if (u16(entry) == kOrientationTag && u16(entry + 2) == 3) {
            const int orientation = u16(entry + 8);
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
