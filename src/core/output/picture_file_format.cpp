/*
 * Turns an image into a picture file chosen by its name's suffix. Files named png, jpg or jpeg are
 * encoded whole in memory after flattening onto white, and any other name gets a 24-bit bottom-up
 * BMP built by hand. writePictureFile picks the route: compressed bytes go to writeAtomically at
 * once, while writeBmp24 streams its header and then row blocks into the sink of
 * writeAtomicallyAsMade, so a large bitmap is never held whole. encodeBmp24 runs the same writer
 * into a byte array, and fitsBmp24 rejects sizes the 32-bit file size field cannot hold.
 */
#include "picture_file_format.h"

#include "codecs/srgb_conversion.h"
#include "output/png_encoding.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace tavro {
namespace {

constexpr int JpegQuality = 92;
constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;
constexpr qint32 PixelsPerMetre = 3780; // 96 dots per inch
constexpr qint64 BmpBlockBytes = 1 << 20;

// The picture in RGB888 or RGB32, anything not opaque put on white.
QImage opaqueOnWhite(const QImage& image)
{
    // Opaque images in other formats become RGB32, so writeBmp24 only ever reads the two layouts
    // it handles.
    if (!image.hasAlphaChannel()) {
        if (image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32)
            return image;
        return image.convertToFormat(QImage::Format_RGB32);
    }
    QImage flat(image.size(), QImage::Format_RGB32);
    // A failed allocation leaves a null image, which writeBmp24 treats as failure.
    if (flat.isNull())
        return flat;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    // Drawn over white, partial alpha blends into it and fully transparent pixels come out white.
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
    // A failed encode gives an empty array, which writePictureFile treats as failure.
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

} // namespace

// Whether a bitmap of that size stays within the format's 4 GB.
bool fitsBmp24(QSize size)
{
    // Each row is padded to a multiple of 4 bytes: width 5 takes 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    const qint64 rowBytes = (qint64(size.width()) * 3 + 3) & ~qint64(3);
    return FileHeaderBytes + InfoHeaderBytes + rowBytes * size.height() <=
           std::numeric_limits<quint32>::max();
}

bool writeBmp24(const QImage& source, const FilePieceSink& write)
{
    const QImage image = opaqueOnWhite(source);
    if (image.isNull())
        return false;
    const qint64 rowBytes = (qint64(image.width()) * 3 + 3) & ~qint64(3);
    const qint64 pixelBytes = rowBytes * image.height();
    const qint64 fileBytes = FileHeaderBytes + InfoHeaderBytes + pixelBytes;
    if (fileBytes > std::numeric_limits<quint32>::max())
        return false;
    uchar header[FileHeaderBytes + InfoHeaderBytes];
    uchar* at = header;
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
    if (!write(reinterpret_cast<const char*>(header), sizeof header))
        return false;

    // Rows go out a block at a time: the file never sits whole in memory beside the picture.
    const int blockRows = int(std::clamp<qint64>(BmpBlockBytes / rowBytes, 1, image.height()));
    // With width 4000 a row is 12000 bytes and a block holds 87 rows, while a row over 1 MiB still
    // gets a block of one; only pixel bytes are written into it, so the padding zeroed here stays
    // zero in every block.
    QByteArray block(qsizetype(rowBytes * blockRows), '\0'); // the rows' padding stays zero
    const bool packed = image.format() == QImage::Format_RGB888;
    const int width = image.width();
    // y runs from the bottom row up and is stepped down by the inner loop, not here.
    for (int y = image.height() - 1; y >= 0;) {
        uchar* out = reinterpret_cast<uchar*>(block.data());
        const uchar* blockStart = out;
        for (int row = 0; row < blockRows && y >= 0; ++row, --y, out += rowBytes) {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                if (packed) {
                    // RGB888 holds red first, while the BMP wants blue first.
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
        // The last block may be short: 100 rows in blocks of 87 go out as 87, then 13.
        if (!write(reinterpret_cast<const char*>(blockStart), out - blockStart))
            return false;
    }
    return true;
}

QByteArray encodeBmp24(const QImage& image)
{
    QByteArray bytes;
    const bool made = writeBmp24(image, [&bytes](const char* data, qint64 size) {
        if (bytes.size() + size > std::numeric_limits<qsizetype>::max())
            return false;
        // The first piece is the header, whose bytes 2 to 5 hold the file size, so the array is
        // sized once.
        if (bytes.isEmpty() && size > 0) {
            // The header says how large the file is.
            bytes.reserve(qsizetype(qFromLittleEndian<quint32>(data + 2)));
        }
        bytes.append(data, qsizetype(size));
        return true;
    });
    return made ? bytes : QByteArray();
}

bool namesCompressedFile(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    // Case is ignored, so photo.JPG counts; any other suffix, or none, means BMP.
    return suffix == u"png" || suffix == u"jpg" || suffix == u"jpeg";
}

bool writePictureFile(FileSystem& files, const QString& path, const QImage& image, QString* error,
                      bool* nameAtFault)
{
    if (namesCompressedFile(path)) {
        const QByteArray bytes = encodePictureFile(image, path);
        return !bytes.isEmpty() && files.writeAtomically(path, bytes, error, nameAtFault);
    }
    // These images fail before writeAtomicallyAsMade is called, so nothing at path is touched.
    if (image.isNull() || !fitsBmp24(image.size()))
        return false;
    return files.writeAtomicallyAsMade(
        path, [&image](const FilePieceSink& write) { return writeBmp24(image, write); }, error,
        nameAtFault);
}

QByteArray encodePictureFile(const QImage& image, const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    // Every picture is sRGB once decoded; the file says so where its format can.
    if (suffix == u"png")
        return encodePng(opaqueOnWhite(image));
    if (suffix == u"jpg" || suffix == u"jpeg")
        return encodeWithWriter(markedAsSrgb(opaqueOnWhite(image)), "jpeg");
    return encodeBmp24(image);
}

} // namespace tavro
