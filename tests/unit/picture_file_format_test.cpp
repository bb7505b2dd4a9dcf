// Picture files as the exports write them: the format the name asks for, bitmaps of 24
// bits with padded rows bottom-up, PNG files that read back pixel for pixel, and
// transparency put on white.

#include "output/picture_file_format.h"
#include "output/png_encoding.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

using namespace tavro;

namespace {

// BMP header fields are little-endian; reads 32 bits at byte offset `at`.
quint32 word32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 word16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Every pixel different, so that a row or a channel out of place shows.
QImage gradient(QSize size, QImage::Format format)
{
    // Drawn in ARGB32 and then converted, so every source format starts from the same colours.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(10 + x * 20, 200 - y * 30, (x * 7 + y * 13) % 256));
    return image.convertToFormat(format);
}

// Smooth runs, edges and noise side by side, so that every row filter is chosen somewhere.
QImage photoLike(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32);
    // A fixed seed, so each run draws the same noise.
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // One step of a linear congruential generator; the top 8 bits below give a grain of 0
            // to 255.
            noise = noise * 1103515245u + 12345u;
            const int grain = int(noise >> 24);
            // Every 7 rows the band changes, cycling through gradient, noise-mixed, horizontal
            // ramp and grey noise.
            const int band = (y / 7) % 4;
            const QRgb pixel = band == 0   ? qRgba(x % 256, y % 256, 90, 255)
                               : band == 1 ? qRgba(grain, 255 - grain, (x + y) % 256, 255)
                               : band == 2 ? qRgba(x * 255 / size.width(), 40, 40, 255)
                                           : qRgba(grain, grain, grain, 255);
            image.setPixel(x, y, pixel);
        }
    }
    // Only when the target format has alpha does the top row get a ramp of transparency, so that
    // the alpha channel has to survive.
    if (QImage(1, 1, format).hasAlphaChannel())
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, 0, qRgba(0, 0, 0, x % 256)); // straight, not premultiplied
    return image.convertToFormat(format);
}

} // namespace

class PictureFileFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void bitmapRowsAndHeader_data();
    void bitmapRowsAndHeader();
    void pngReadsBackExactly_data();
    void pngReadsBackExactly();
    void nameChoosesTheFormat_data();
    void nameChoosesTheFormat();
    void transparencyGoesOnWhite_data();
    void transparencyGoesOnWhite();
};

void PictureFileFormatTest::bitmapRowsAndHeader_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::newRow("one pixel") << QSize(1, 1) << int(QImage::Format_RGB32);
    // 3 pixels take 9 bytes, padded to 12 per row.
    QTest::newRow("padded rows, 24-bit source") << QSize(3, 2) << int(QImage::Format_RGB888);
    QTest::newRow("padded rows, 32-bit source") << QSize(5, 4) << int(QImage::Format_RGB32);
    // 4 pixels take exactly 12 bytes, so rows need no padding.
    QTest::newRow("whole rows") << QSize(4, 3) << int(QImage::Format_RGB888);
}

void PictureFileFormatTest::bitmapRowsAndHeader()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    const QImage image = gradient(size, QImage::Format(format));
    const QByteArray file = encodeBmp24(image);
    // Rounds the row up to a multiple of 4 bytes: width 5 gives 15, padded to 16.
    const int rowBytes = (size.width() * 3 + 3) / 4 * 4;
    QCOMPARE(file.left(2), QByteArray("BM"));
    QCOMPARE(word32(file, 2), quint32(file.size()));
    // 54 is the 14-byte file header plus the 40-byte info header, so the pixels start there.
    QCOMPARE(word32(file, 10), 54u);
    QCOMPARE(int(word32(file, 18)), size.width());
    // A positive height means the rows are stored bottom-up.
    QCOMPARE(int(word32(file, 22)), size.height()); // bottom-up
    QCOMPARE(word16(file, 28), quint16(24));
    QCOMPARE(file.size(), 54 + rowBytes * size.height());
    // The last row of the picture comes first in the file, blue before green and red.
    const int last = size.height() - 1;
    // Byte 54 is the blue of the bottom row's first pixel and byte 56 is its red.
    QCOMPARE(quint8(file[54]), quint8(qBlue(image.pixel(0, last))));
    QCOMPARE(quint8(file[56]), quint8(qRed(image.pixel(0, last))));

    // Decoding with Qt must give back every pixel of the source.
    const QImage decoded = QImage::fromData(file, "BMP");
    QCOMPARE(decoded.size(), size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(decoded.pixel(x, y), image.pixel(x, y));
}

void PictureFileFormatTest::pngReadsBackExactly_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::newRow("one pixel") << QSize(1, 1) << int(QImage::Format_RGB32);
    // Tall pictures, so the rows are written in more than one piece.
    QTest::newRow("24-bit source, rows in strips") << QSize(37, 301) << int(QImage::Format_RGB888);
    QTest::newRow("32-bit source, rows in strips") << QSize(64, 260) << int(QImage::Format_RGB32);
    QTest::newRow("grey source") << QSize(9, 70) << int(QImage::Format_Grayscale8);
    QTest::newRow("alpha kept") << QSize(300, 130) << int(QImage::Format_ARGB32);
    QTest::newRow("premultiplied alpha kept")
        << QSize(20, 10) << int(QImage::Format_ARGB32_Premultiplied);
}

void PictureFileFormatTest::pngReadsBackExactly()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    const QImage image = photoLike(size, QImage::Format(format));
    const QByteArray file = encodePng(image);
    QBuffer buffer;
    buffer.setData(file);
    QImageReader reader(&buffer, "png");
    const QImage decoded = reader.read();
    QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
    // Alpha must be present in the file exactly when the source had it.
    QCOMPARE(decoded.hasAlphaChannel(), image.hasAlphaChannel());
    // Both are compared as ARGB32, so grey and premultiplied sources compare as plain pixels.
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    const QImage got = decoded.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(got.size(), size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(got.pixel(x, y), expected.pixel(x, y));
}

void PictureFileFormatTest::nameChoosesTheFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bmp") << "gr3.bmp" << QByteArray("bmp");
    // Anything but png, jpg or jpeg, or no extension at all, gives a bitmap.
    QTest::newRow("no extension") << "gr3" << QByteArray("bmp");
    QTest::newRow("other extension") << "gr3.gif" << QByteArray("bmp");
    QTest::newRow("png, any case") << "/save/gr3.PnG" << QByteArray("png");
    QTest::newRow("jpg") << "gr3.JPG" << QByteArray("jpeg");
    QTest::newRow("jpeg") << "gr3.jpeg" << QByteArray("jpeg");
    // Only the file name's own extension counts, not a folder's.
    QTest::newRow("png in a folder name only") << "/save.png/gr3" << QByteArray("bmp");
}

void PictureFileFormatTest::nameChoosesTheFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    const QImage image = gradient(QSize(6, 4), QImage::Format_RGB32);
    const QByteArray file = encodePictureFile(image, name);
    // The format is detected from the bytes, not from a name.
    QCOMPARE(QImage::fromData(file).size(), QSize(6, 4));
    QBuffer buffer;
    buffer.setData(file);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), format);
    // A PNG or JPEG says its colours are sRGB, even when the picture did not.
    if (format != "bmp")
        QCOMPARE(reader.read().colorSpace(), QColorSpace(QColorSpace::SRgb));
}

void PictureFileFormatTest::transparencyGoesOnWhite_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << "icon.bmp";
    QTest::newRow("png") << "icon.png";
}

void PictureFileFormatTest::transparencyGoesOnWhite()
{
    QFETCH(QString, name);
    // Every pixel is fully transparent apart from the two set next.
    QImage icon(4, 2, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(0, 0, qRgba(255, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(0, 0, 255, 128));
    const QImage file = QImage::fromData(encodePictureFile(icon, name));
    QVERIFY(!file.hasAlphaChannel());
    QCOMPARE(file.pixel(0, 0), qRgb(255, 0, 0));
    // A fully transparent pixel comes out white.
    QCOMPARE(file.pixel(3, 1), qRgb(255, 255, 255));
    // Half-transparent blue over white.
    QVERIFY(qAbs(qRed(file.pixel(1, 0)) - 127) <= 1);
    // Blue is 255 in both the pixel and the white, so it stays 255.
    QCOMPARE(qBlue(file.pixel(1, 0)), 255);
}

QTEST_MAIN(PictureFileFormatTest)
#include "picture_file_format_test.moc"
