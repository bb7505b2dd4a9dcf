/*
 * Builds an icon file in memory and writes it in one go. writeIco emits the 6-byte header and one
 * 16-byte directory entry per image while collecting each image's bitmap from iconBitmap in a
 * second buffer, so each entry's offset is the header plus the whole directory plus the bitmaps
 * before it; the bitmaps follow the directory. Every multi-byte field goes through append, which
 * stores it little-endian.
 */
#include "ico_writer.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;
constexpr int kBitmapHeaderSize = 40;

template <typename T> void append(QByteArray& bytes, T value)
{
    char little[sizeof(T)];
    qToLittleEndian<T>(value, little);
    bytes.append(little, sizeof(T));
}

// Bitmap header, bottom-up BGRA rows, then the AND mask (set = transparent).
QByteArray iconBitmap(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    // Mask rows are padded to whole 32-bit words: width 48 gives 8 bytes per row, width 16 gives
    // 4.
    const int maskStride = (width + 31) / 32 * 4;
    QByteArray bytes;
    append<quint32>(bytes, kBitmapHeaderSize);
    append<qint32>(bytes, width);
    // The colour rows and the mask rows both count towards the height, so a 32 x 32 icon records
    // 64.
    append<qint32>(bytes, height * 2); // colour rows and mask rows
    append<quint16>(bytes, 1);
    append<quint16>(bytes, 32);
    // Compression 0 means uncompressed; the image size follows, and the four zero fields after it
    // bring the header to 40 bytes.
    append<quint32>(bytes, 0);
    append<quint32>(bytes, quint32(width * height * 4 + maskStride * height));
    for (int unused = 0; unused < 4; ++unused)
        append<quint32>(bytes, 0);
    // Rows are written bottom-up, from the last scan line to the first.
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            append<quint32>(bytes, line[x]); // ARGB32 in memory is BGRA
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray mask(maskStride, '\0');
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel takes the most significant bit of each byte, and only alpha of
            // exactly 0 marks a pixel transparent.
            if (qAlpha(line[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        }
        bytes.append(mask);
    }
    return bytes;
}

} // namespace

bool writeIco(const QList<QImage>& images, const QString& path)
{
    QByteArray ico;
    append<quint16>(ico, 0);
    append<quint16>(ico, 1); // icon, not cursor
    append<quint16>(ico, quint16(images.size()));
    QByteArray bitmaps;
    for (const QImage& image : images) {
        // An oversized image stops the write before the file is opened, so nothing is written.
        if (image.width() > 256 || image.height() > 256)
            return false;
        const QByteArray bitmap = iconBitmap(image);
        // A 256-pixel side wraps to 0.
        ico.append(char(image.width() % 256)); // 0 stands for 256
        ico.append(char(image.height() % 256));
        ico.append(char(0));
        ico.append(char(0));
        append<quint16>(ico, 1);
        append<quint16>(ico, 32);
        append<quint32>(ico, quint32(bitmap.size()));
        // With two images the first bitmap starts at 6 + 32 = 38 and the second at 38 plus the
        // first bitmap's size.
        append<quint32>(ico, quint32(kHeaderSize + kEntrySize * images.size() + bitmaps.size()));
        bitmaps.append(bitmap);
    }
    ico.append(bitmaps);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}
