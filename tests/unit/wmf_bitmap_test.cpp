// Bitmaps inside metafiles: every bit depth and row order decodes to the right
// pixels, and forms we do not draw are told apart from broken ones.
#include "codecs/wmf/wmf_dib.h"

#include <QBuffer>
#include <QtTest>

using tavro::wmf::BitmapAllowance;
using tavro::wmf::decodeBitmap16;
using tavro::wmf::DecodedBitmap;
using tavro::wmf::decodeDib;

namespace {

// The rows below treat the first value as the longest side allowed, so a width of 1025 is too
// large. They treat the second as a pixel count, 1 << 20 = 1048576, which 4096 x 4096 exceeds.
const BitmapAllowance Ample{1024, 1 << 20};

// Little-endian: 2835 is 0x0B13 and is written as 0x13 then 0x0B.
QByteArray le16(int value)
{
    QByteArray bytes;
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
    return bytes;
}

// Takes the low 32 bits, so a negative height is still written in two's complement: -2 becomes FE
// FF FF FF.
QByteArray le32(qint64 value)
{
    return le16(int(value & 0xFFFF)) + le16(int((value >> 16) & 0xFFFF));
}

// Builds the 40-byte header in the standard's field order. The fields are size, width, height, one
// plane, bit count, compression, image size, two resolutions, colours used and colours important.
// A negative height marks rows stored top row first.
QByteArray infoHeader(int width, int height, int bitCount, int compression = 0, int colorsUsed = 0)
{
    return le32(40) + le32(width) + le32(height) + le16(1) + le16(bitCount) + le32(compression) +
           le32(0) + le32(2835) + le32(2835) + le32(colorsUsed) + le32(0);
}

// Each colour-table entry is four bytes: blue, green, red and a zero. R is written as 00 00 FF 00.
QByteArray quads(const QList<QRgb>& colours)
{
    QByteArray bytes;
    for (QRgb colour : colours) {
        bytes.append(char(qBlue(colour)));
        bytes.append(char(qGreen(colour)));
        bytes.append(char(qRed(colour)));
        bytes.append('\0');
    }
    return bytes;
}

// Opaque ARGB, the form QImage::pixel returns, so decoded pixels compare with these directly.
constexpr QRgb R = 0xFFFF0000;
constexpr QRgb G = 0xFF00FF00;
constexpr QRgb B = 0xFF0000FF;
constexpr QRgb Y = 0xFFFFFF00;
constexpr QRgb K = 0xFF000000;
constexpr QRgb W = 0xFFFFFFFF;
const QList<QRgb> FourColours = {R, G, B, Y};

} // namespace

class WmfBitmapTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesPixels_data();
    void decodesPixels();
    void partialScanLinesLeaveTheRestWhite();
    void deviceBitmapMonochrome();
    void unsupportedFormsAreNotErrors();
    void sizesBeyondTheAllowanceAreNotDecoded_data();
    void sizesBeyondTheAllowanceAreNotDecoded();
};

void WmfBitmapTest::decodesPixels_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("colorUsage");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRgb>>("pixels"); // top row first

    // The four table colours in table order, read top row first, serve as the expected pixels of
    // several rows.
    const QList<QRgb> quad = {R, G, B, Y};
    // Rows are stored bottom row first unless the height is negative.
    QTest::newRow("1 bit") << infoHeader(2, 2, 1) + quads({K, W}) +
                                  QByteArray::fromHex("8000000040000000")
                           << 0 << QSize(2, 2) << QList<QRgb>{K, W, W, K};
    QTest::newRow("4 bit") << infoHeader(2, 2, 4, 0, 4) + quads(FourColours) +
                                  QByteArray::fromHex("2300000001000000")
                           << 0 << QSize(2, 2) << quad;
    QTest::newRow("8 bit top-down")
        << infoHeader(2, -2, 8, 0, 4) + quads(FourColours) + QByteArray::fromHex("0001000002030000")
        << 0 << QSize(2, 2) << quad;
    // colorsUsed 2 gives a two-entry table, so an index past it must come out black.
    QTest::newRow("8 bit short colour table: black beyond it")
        << infoHeader(2, 1, 8, 0, 2) + quads({R, G}) + QByteArray::fromHex("01050000") << 0
        << QSize(2, 1) << QList<QRgb>{G, K};
    // With colorUsage 1 the table holds 256 two-byte indices instead of colours: 0, 255 and then
    // 254 zeros. The expected W and K show each index drawn as a grey of that value.
    QTest::newRow("8 bit palette indices as greys")
        << infoHeader(2, 1, 8) + le16(0) + le16(255) + QByteArray(254 * 2, '\0') +
               QByteArray::fromHex("01000000")
        << 1 << QSize(2, 1) << QList<QRgb>{W, K};
    QTest::newRow("16 bit 5-5-5") << infoHeader(2, 2, 16) + QByteArray::fromHex("1f00e07f007ce003")
                                  << 0 << QSize(2, 2) << quad;
    // Compression 3 is followed by three masks, 0xF800, 0x07E0 and 0x001F, which give red 5 bits,
    // green 6 and blue 5.
    QTest::newRow("16 bit fields 5-6-5")
        << infoHeader(2, 2, 16, 3) + le32(0xF800) + le32(0x07E0) + le32(0x001F) +
               QByteArray::fromHex("1f00e0ff00f8e007")
        << 0 << QSize(2, 2) << quad;
    // Each 3-pixel row is 9 bytes padded to 12, a multiple of four, so two rows take 24 bytes.
    QTest::newRow("24 bit, rows padded")
        << infoHeader(3, 2, 24) + QByteArray::fromHex("ff000000ffffff0000000000"
                                                      "0000ff00ff000000ff000000")
        << 0 << QSize(3, 2) << QList<QRgb>{R, G, R, B, Y, B};
    QTest::newRow("32 bit top-down, alpha byte ignored")
        << infoHeader(2, -2, 32) + QByteArray::fromHex("0000ff0000ff0000ff00000000ffff00") << 0
        << QSize(2, 2) << quad;
    // The 12-byte core header has 16-bit width and height and three-byte table entries. With 8
    // bits and no count the table has 256 entries: 4 given and 252 zero.
    QTest::newRow("core header, three-byte colours")
        << le32(12) + le16(2) + le16(2) + le16(1) + le16(8) +
               QByteArray::fromHex("0000ff00ff00ff000000ffff") + QByteArray(252 * 3, '\0') +
               QByteArray::fromHex("0203000000010000")
        << 0 << QSize(2, 2) << quad;
    // Runs for the bottom row, a padded literal of three for the top one.
    QTest::newRow("run-length 8 bit") << infoHeader(3, 2, 8, 1, 4) + quads(FourColours) +
                                             QByteArray::fromHex("010201030102"
                                                                 "0000"
                                                                 "00030001000000"
                                                                 "0000"
                                                                 "0001")
                                      << 0 << QSize(3, 2) << QList<QRgb>{R, G, R, B, Y, B};
    // Compression 2 is the 4-bit run-length form, two pixels to a byte.
    QTest::newRow("run-length 4 bit")
        << infoHeader(2, 2, 4, 2, 4) + quads(FourColours) + QByteArray::fromHex("0223000002010001")
        << 0 << QSize(2, 2) << quad;
}

void WmfBitmapTest::decodesPixels()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, colorUsage);
    QFETCH(QSize, size);
    QFETCH(QList<QRgb>, pixels);
    // Ample lets every row's size through, so a failure here is a decoding fault and not a size
    // refusal.
    const DecodedBitmap bitmap = decodeDib(bytes, quint16(colorUsage), Ample);
    QVERIFY2(bitmap.status == DecodedBitmap::Status::Ok, qPrintable(bitmap.error));
    QCOMPARE(bitmap.image.size(), size);
    QList<QRgb> actual;
    // Walks the image top row first and left to right, the order of the pixels column.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            actual.append(bitmap.image.pixel(x, y));
    QCOMPARE(actual, pixels);
}

void WmfBitmapTest::partialScanLinesLeaveTheRestWhite()
{
    // Four rows declared, one stored: it is the bottom row.
    const QByteArray bytes = infoHeader(2, 4, 24) + QByteArray::fromHex("0000ff00ff000000");
    // A 2-pixel 24-bit row is 6 bytes padded to 8, so only one row is present and, without a
    // scan-line count, the data is Malformed. The fourth argument, 1, declares that single row. It
    // then fills the bottom row, and rows 0 to 2 stay white.
    QCOMPARE(decodeDib(bytes, 0, Ample).status, DecodedBitmap::Status::Malformed);
    const DecodedBitmap bitmap = decodeDib(bytes, 0, Ample, 1);
    QCOMPARE(bitmap.status, DecodedBitmap::Status::Ok);
    QCOMPARE(bitmap.image.pixel(0, 3), R);
    QCOMPARE(bitmap.image.pixel(1, 3), G);
    QCOMPARE(bitmap.image.pixel(0, 0), W);
}

void WmfBitmapTest::deviceBitmapMonochrome()
{
    // 8 x 2, two bytes a row, rows top-down; set bits are white.
    const QByteArray bytes = le16(0) + le16(8) + le16(2) + le16(2) + QByteArray("\x01\x01", 2) +
                             le32(0) + QByteArray::fromHex("f0000f00");
    // The device bitmap header is type, width 8, height 2, bytes per row 2, one plane and one bit
    // per pixel, then a zero 32-bit field before the bits.
    const DecodedBitmap bitmap = decodeBitmap16(bytes, Ample);
    QVERIFY2(bitmap.status == DecodedBitmap::Status::Ok, qPrintable(bitmap.error));
    QCOMPARE(bitmap.image.pixel(0, 0), W);
    QCOMPARE(bitmap.image.pixel(4, 0), K);
    QCOMPARE(bitmap.image.pixel(0, 1), K);
    QCOMPARE(bitmap.image.pixel(7, 1), W);
}

void WmfBitmapTest::unsupportedFormsAreNotErrors()
{
    // Compression 4 with bit count 0 marks embedded JPEG data. It is reported Unsupported even
    // though the body is not a JPEG.
    const QByteArray jpeg = infoHeader(2, 2, 0, 4) + "not really a jpeg";
    QCOMPARE(decodeDib(jpeg, 0, Ample).status, DecodedBitmap::Status::Unsupported);
    // A device bitmap with 8 bits per pixel instead of 1 is also Unsupported, not Malformed.
    const QByteArray palettized = le16(0) + le16(2) + le16(2) + le16(2) +
                                  QByteArray("\x01\x08", 2) + le32(0) + QByteArray(4, '\0');
    QCOMPARE(decodeBitmap16(palettized, Ample).status, DecodedBitmap::Status::Unsupported);
}

void WmfBitmapTest::sizesBeyondTheAllowanceAreNotDecoded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("deviceBitmap");
    // A few bytes of run-length data may declare any size: the header decides.
    const QByteArray endOfBitmap = QByteArray::fromHex("0001");
    QTest::newRow("run-length, pixels past the allowance")
        << infoHeader(4096, 4096, 8, 1, 2) + quads({R, G}) + endOfBitmap << false;
    QTest::newRow("run-length, a side past the allowance")
        << infoHeader(1025, 1, 8, 1, 2) + quads({R, G}) + endOfBitmap << false;
    QTest::newRow("top-down, pixels past the allowance")
        << infoHeader(2048, -2048, 1) + quads({R, G}) << false;
    // A real PNG is encoded, so only its 2000 x 2000 size, past both limits, can cause the
    // refusal.
    QImage photo(2000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "png");
    QTest::newRow("embedded png past the allowance") << infoHeader(2000, 2000, 0, 5) + png << false;
    // No bits follow this header at all: 2000 / 8 = 250 bytes per row. TooLarge must therefore be
    // decided from the declared size before the missing data counts.
    QTest::newRow("device bitmap past the allowance")
        << le16(0) + le16(2000) + le16(2000) + le16(250) + QByteArray("\x01\x01", 2) + le32(0)
        << true;
}

void WmfBitmapTest::sizesBeyondTheAllowanceAreNotDecoded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, deviceBitmap);
    const DecodedBitmap bitmap =
        deviceBitmap ? decodeBitmap16(bytes, Ample) : decodeDib(bytes, 0, Ample);
    QCOMPARE(bitmap.status, DecodedBitmap::Status::TooLarge);
    // A refused bitmap carries no image.
    QVERIFY(bitmap.image.isNull());
}

QTEST_MAIN(WmfBitmapTest)
#include "wmf_bitmap_test.moc"
