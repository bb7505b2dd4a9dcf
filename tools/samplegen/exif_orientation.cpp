#include "exif_orientation.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace {

// An APP1 segment holding a little-endian TIFF header and one IFD with one entry.
QByteArray orientationSegment(int orientation)
{
    QByteArray tiff(26, '\0');
    char* t = tiff.data();
    t[0] = 'I';
    t[1] = 'I';
    qToLittleEndian<quint16>(42, t + 2);
    qToLittleEndian<quint32>(8, t + 4); // first IFD
    qToLittleEndian<quint16>(1, t + 8); // one entry
    qToLittleEndian<quint16>(0x0112, t + 10);
    qToLittleEndian<quint16>(3, t + 12); // SHORT
    qToLittleEndian<quint32>(1, t + 14);
    qToLittleEndian<quint16>(quint16(orientation), t + 18);
    // bytes 22..25: no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1\0\0", 4);
    qToBigEndian<quint16>(quint16(payload.size() + 2), segment.data() + 2);
    return segment + payload;
}

} // namespace

bool writeJpegWithOrientation(const QImage& storedPixels, int orientation, const QString& path)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!storedPixels.save(&buffer, "JPEG", 88))
        return false;
    jpeg.insert(2, orientationSegment(orientation)); // right after the start marker
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}
