#include "picture_file_format.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <limits>

namespace tavro {
namespace {

constexpr int JpegQuality = 92;
constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;
constexpr qint32 PixelsPerMetre = 3780; // 96 dots per inch

// The picture in RGB888 or RGB32, anything not opaque put on white.
QImage opaqueOnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        if (image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32)
            return image;
        return image.convertToFormat(QImage::Format_RGB32);
    }
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return flat;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

template <class T> void put(uchar*& at, T value)
{
    qToLittleEndian(value, at);
    at += sizeof(T);
}

QByteArray encodeWithWriter(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(JpegQuality);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

} // namespace

QByteArray encodeBmp24(const QImage& source)
{
    const QImage image = opaqueOnWhite(source);
    if (image.isNull())
        return QByteArray();
    const qint64 rowBytes = (qint64(image.width()) * 3 + 3) & ~qint64(3);
    const qint64 pixelBytes = rowBytes * image.height();
    const qint64 fileBytes = FileHeaderBytes + InfoHeaderBytes + pixelBytes;
    if (fileBytes > std::numeric_limits<quint32>::max() ||
        fileBytes > std::numeric_limits<qsizetype>::max())
        return QByteArray();
    QByteArray bytes(qsizetype(fileBytes), '\0');
    uchar* at = reinterpret_cast<uchar*>(bytes.data());
    put<quint8>(at, 'B');
    put<quint8>(at, 'M');
    put<quint32>(at, quint32(fileBytes));
    put<quint32>(at, 0);
    put<quint32>(at, FileHeaderBytes + InfoHeaderBytes);
    put<quint32>(at, InfoHeaderBytes);
    put<qint32>(at, image.width());
    put<qint32>(at, image.height()); // positive: the bottom row comes first
    put<quint16>(at, 1);
    put<quint16>(at, 24);
    put<quint32>(at, 0); // no compression
    put<quint32>(at, quint32(pixelBytes));
    put<qint32>(at, PixelsPerMetre);
    put<qint32>(at, PixelsPerMetre);
    put<quint32>(at, 0);
    put<quint32>(at, 0);

    const bool packed = image.format() == QImage::Format_RGB888;
    for (int y = image.height() - 1; y >= 0; --y) {
        uchar* out = at + qint64(image.height() - 1 - y) * rowBytes;
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (packed) {
                const uchar* rgb = line + x * 3;
                out[x * 3] = rgb[2];
                out[x * 3 + 1] = rgb[1];
                out[x * 3 + 2] = rgb[0];
            } else {
                const QRgb pixel = reinterpret_cast<const QRgb*>(line)[x];
                out[x * 3] = uchar(qBlue(pixel));
                out[x * 3 + 1] = uchar(qGreen(pixel));
                out[x * 3 + 2] = uchar(qRed(pixel));
            }
        }
    }
    return bytes;
}

bool namesCompressedFile(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == u"png" || suffix == u"jpg" || suffix == u"jpeg";
}

QByteArray encodePictureFile(const QImage& image, const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"png")
        return encodeWithWriter(opaqueOnWhite(image), "png");
    if (suffix == u"jpg" || suffix == u"jpeg")
        return encodeWithWriter(opaqueOnWhite(image), "jpeg");
    return encodeBmp24(image);
}

} // namespace tavro
