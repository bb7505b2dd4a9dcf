/*
 * Exercises the picture loader end to end. Small helpers build files in memory: two-colour halves
 * pictures, noise, JPEG segments, EXIF blocks spliced into JPEG, PNG and WebP, and multi-page
 * TIFFs. They are written to a temporary folder, and the tests load them through LoaderUnderTest
 * instances and check sizes, colours, colour space, budgets and error reasons. The halves picture
 * makes orientation visible: alongLongSide samples two points and reports 'R', 'B' or '?', so a
 * mirror or turn shows as a changed string. Slots run in declaration order and share the temporary
 * folder: initTestCase writes the common files first, and later slots use files earlier ones made.
 */
#include "codecs/image_file_loader.h"
#include "hostile/hostile_files.h"
#include "services/local_file_system.h"
#include "services/worker_pool.h"
#include "support/fixture_files.h"
#include "support/heif_files.h"
#include "without_blocking.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

#include <array>

using namespace tavro;
using tavro::test::HeifKind;

namespace {

// Folder of committed fixtures; path() maps names starting with '@' here, and the trailing slash
// lets names be appended directly.
const QString kFixtures = QStringLiteral(TAVRO_TEST_DATA "/pictures/");

// Left half red, right half blue: shows which way a picture came out.
QImage halves(QSize size)
{
    // RGB32 has no alpha. For a width of 120 the loop paints columns 60 to 119 blue; an odd width
    // gives the extra column to blue.
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    }
    return image;
}

QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed makes the noise, and so every file built from it, the same on each run.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate());
    }
    return image;
}

// Encodes into memory through Qt's image plugins. The write result is not checked, so a format Qt
// cannot write yields an empty array, and the failure surfaces later in the test that uses it.
QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Reads a committed fixture whole, giving an empty array when it cannot be opened.
QByteArray fixture(const QString& name)
{
    QFile file(kFixtures + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a JPEG marker segment: 0xFF, the marker byte, then a big-endian length. The length counts
// its own two bytes and the payload but not the marker, so a 32-byte payload gets a length of 34.
QByteArray segment(quint8 marker, const QByteArray& payload)
{
    QByteArray bytes(4, '\0');
    bytes[0] = char(0xFF);
    bytes[1] = char(marker);
    qToBigEndian<quint16>(quint16(payload.size() + 2), bytes.data() + 2);
    return bytes + payload;
}

// An EXIF block with a single orientation entry, little-endian TIFF.
QByteArray exifOrientationBlock(int orientation)
{
    // 8 bytes of TIFF header, a 2-byte entry count, one 12-byte entry and a 4-byte next-directory
    // offset make 26. That offset stays zero, so the chain ends after this one directory.
    QByteArray tiff(26, '\0');
    char* t = tiff.data();
    // 'II' marks little-endian, 42 is the TIFF magic, and 8 is the offset of the first directory,
    // placed right after the header.
    t[0] = t[1] = 'I';
    qToLittleEndian<quint16>(42, t + 2);
    qToLittleEndian<quint32>(8, t + 4);
    // One entry: tag, a type of 3 (16-bit), a count of 1, and the value itself stored inline in
    // the entry's value field at offset 18.
    qToLittleEndian<quint16>(1, t + 8);
    qToLittleEndian<quint16>(0x0112, t + 10);
    qToLittleEndian<quint16>(3, t + 12);
    qToLittleEndian<quint32>(1, t + 14);
    qToLittleEndian<quint16>(quint16(orientation), t + 18);
    return tiff;
}

QByteArray exifOrientationSegment(int orientation)
{
    // APP1 segment whose payload starts with the six-byte Exif identifier that JPEG readers look
    // for before the TIFF block.
    return segment(0xE1, QByteArray("Exif\0\0", 6) + exifOrientationBlock(orientation));
}

// Standard reflected CRC-32, as PNG chunks carry it, computed bit by bit: it starts from all ones
// and is inverted at the end.
quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The PNG with an eXIf chunk right after its header chunk.
QByteArray withPngExif(QByteArray png, const QByteArray& exif)
{
    // A chunk is a big-endian data length, the type, the data, then a CRC over type and data only.
    // That is why the CRC is taken over `typed` and not over the length.
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(exif.size()), chunk.data());
    const QByteArray typed = QByteArray("eXIf") + exif;
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(typed), crc.data());
    // The 8 signature bytes plus the header chunk's 4 length, 4 type, 13 data and 4 CRC bytes end
    // at 33, the first place a new chunk can go.
    return png.insert(8 + 25, chunk + crc);
}

// The simple lossy WebP remade in the extended form, with an EXIF chunk after its data.
QByteArray withWebpExif(const QByteArray& webp, QSize size, const QByteArray& exif)
{
    // Makes a RIFF chunk: four-character type, the little-endian size of the unpadded data, then
    // the data padded to an even length with one zero byte.
    const auto chunk = [](const char* type, QByteArray data) {
        QByteArray bytes = QByteArray(type, 4) + QByteArray(4, '\0');
        qToLittleEndian<quint32>(quint32(data.size()), bytes.data() + 4);
        if (data.size() & 1)
            data.append('\0');
        return bytes + data;
    };
    // Ten-byte extended header: flags in byte 0, then canvas width minus one and height minus one
    // as 24-bit little-endian values at offsets 4 and 7. For 160 x 80 it stores 159 and 79.
    QByteArray header(10, '\0');
    header[0] = 0x08; // an EXIF chunk follows
    const auto put24 = [&](int at, int value) {
        header[at] = char(value & 0xFF);
        header[at + 1] = char((value >> 8) & 0xFF);
        header[at + 2] = char((value >> 16) & 0xFF);
    };
    put24(4, size.width() - 1);
    put24(7, size.height() - 1);
    // mid(12) drops the simple file's RIFF header (RIFF, size, WEBP) and keeps its image chunk,
    // which then sits between the new header chunk and the EXIF chunk.
    const QByteArray body =
        QByteArray("WEBP") + chunk("VP8X", header) + webp.mid(12) + chunk("EXIF", exif);
    QByteArray riff = QByteArray("RIFF") + QByteArray(4, '\0') + body;
    // The RIFF size counts everything after the size field, which is exactly `body`, starting at
    // WEBP.
    qToLittleEndian<quint32>(quint32(body.size()), riff.data() + 4);
    return riff;
}

// An uncompressed RGB TIFF of these pages in order, each marked reduced or not (a
// smaller copy of the first page, or a page of its own).
QByteArray tiffPages(const QList<std::pair<QImage, bool>>& pages)
{
    // Little-endian header whose first-directory offset at byte 4 stays zero until the first
    // directory's position is known.
    QByteArray bytes("II*\0\0\0\0\0", 8);
    qsizetype linkAt = 4; // where the offset of the next directory goes
    const auto put32 = [&](qsizetype at, quint32 value) {
        qToLittleEndian<quint32>(value, bytes.data() + at);
    };
    for (const auto& [picture, reduced] : pages) {
        // Rows are appended width * 3 bytes at a time, dropping any padding QImage keeps at the
        // end of each scan line, so the pixels form one tight block.
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        const qsizetype pixels = bytes.size();
        for (int y = 0; y < rgb.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
        const qsizetype samples = bytes.size();
        // Six bytes that an entry of type 3 and count 3 points at by offset, since three 16-bit
        // values do not fit the four-byte value field. The block is padded to even length so the
        // directory starts on a word boundary.
        bytes.append(QByteArray::fromHex("080008000800"));
        if (bytes.size() & 1)
            bytes.append('\0');
        // Points the previous link at the directory about to be appended. On the first pass that
        // link is the header's offset; afterwards it is the last directory's next-offset field.
        put32(linkAt, quint32(bytes.size()));
        const quint32 w = quint32(rgb.width()), h = quint32(rgb.height());
        // Each entry is tag, type, count and value. The first entry carries the reduced flag, and
        // the pixels are one block of w * h * 3 bytes at `pixels` with h rows, so a 400 x 300 page
        // holds 360000 bytes.
        const QList<std::array<quint32, 4>> entries = {
            {254, 4, 1, reduced ? 1u : 0u}, {256, 4, 1, w}, {257, 4, 1, h},
            {258, 3, 3, quint32(samples)},  {259, 3, 1, 1}, {262, 3, 1, 2},
            {273, 4, 1, quint32(pixels)},   {277, 3, 1, 3}, {278, 4, 1, h},
            {279, 4, 1, w * h * 3},         {284, 3, 1, 1}};
        // A 2-byte count, 12 bytes per entry and a trailing 4-byte next offset. That offset is
        // left zero, which ends the chain unless a later page overwrites it.
        QByteArray directory(2 + entries.size() * 12 + 4, '\0');
        qToLittleEndian<quint16>(quint16(entries.size()), directory.data());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            char* entry = directory.data() + 2 + i * 12;
            qToLittleEndian<quint16>(quint16(entries[i][0]), entry);
            qToLittleEndian<quint16>(quint16(entries[i][1]), entry + 2);
            qToLittleEndian<quint32>(entries[i][2], entry + 4);
            // A single 16-bit value goes in the first two bytes of the value field; everything
            // else, offsets included, is written as 32 bits.
            if (entries[i][1] == 3 && entries[i][2] == 1)
                qToLittleEndian<quint16>(quint16(entries[i][3]), entry + 8);
            else
                qToLittleEndian<quint32>(entries[i][3], entry + 8);
        }
        // After the append, this is the position of this directory's next-offset field, where the
        // following page's directory will be linked.
        linkAt = bytes.size() + directory.size() - 4;
        bytes.append(directory);
    }
    return bytes;
}

// A halves picture of `size` in `format`, its file saying it is stored turned by
// `orientation`.
QByteArray turnedFile(const QByteArray& format, QSize size, int orientation);

// Inserts right after the two-byte start-of-image marker, ahead of every segment the encoder
// wrote.
QByteArray afterStartMarker(QByteArray jpeg, const QByteArray& inserted)
{
    return jpeg.insert(2, inserted);
}

QByteArray turnedFile(const QByteArray& format, QSize size, int orientation)
{
    // PNG and WebP get the TIFF block in a chunk of their own; any other format is treated as JPEG
    // and gets an APP1 segment.
    const QByteArray stored = encode(halves(size), format.constData());
    if (format == "png")
        return withPngExif(stored, exifOrientationBlock(orientation));
    if (format == "webp")
        return withWebpExif(stored, size, exifOrientationBlock(orientation));
    return afterStartMarker(stored, exifOrientationSegment(orientation));
}

// Rewrites the frame size a JPEG declares, leaving its data as it was.
QByteArray withDeclaredSize(QByteArray jpeg, QSize size)
{
    // Finds the first baseline frame header. After the marker come the length at +2 and the
    // precision at +4, then the height at +5 and the width at +7, both big-endian.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    Q_ASSERT(frame > 0);
    qToBigEndian<quint16>(quint16(size.height()), jpeg.data() + frame + 5);
    qToBigEndian<quint16>(quint16(size.width()), jpeg.data() + frame + 7);
    return jpeg;
}

// 'R', 'B' or '?' for the colour at a point given in fractions of the image.
char colourAt(const QImage& image, double fx, double fy)
{
    // Fractions are truncated to a pixel, so 0.25 of a width of 160 reads column 40. The
    // thresholds allow for lossy drift but reject mixed colours.
    const QRgb pixel = image.pixel(int(fx * image.width()), int(fy * image.height()));
    if (qRed(pixel) > 180 && qBlue(pixel) < 80)
        return 'R';
    if (qBlue(pixel) > 180 && qRed(pixel) < 80)
        return 'B';
    return '?';
}

// The colours at a quarter and three quarters along the picture's long side.
QByteArray alongLongSide(const QImage& image)
{
    QByteArray colours;
    // Landscape and square pictures are read across the middle row, portrait ones down the middle
    // column. A 160 x 80 halves picture therefore reads "RB" and its mirror "BR".
    if (image.width() >= image.height())
        colours.append(colourAt(image, 0.25, 0.5)).append(colourAt(image, 0.75, 0.5));
    else
        colours.append(colourAt(image, 0.5, 0.25)).append(colourAt(image, 0.5, 0.75));
    return colours;
}

// A picture whose colours are Display P3: pure red on the left, a soft green on the
// right, which sRGB shows differently enough that a missed conversion is seen.
QImage displayP3Halves(QSize size)
{
    // The right part's width is the width minus half the width, so an odd width is still covered
    // to the last column. setColorSpace only labels the values as Display P3; it does not convert
    // them.
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(),
                              QColor(60, 200, 60));
    image.setColorSpace(QColorSpace::DisplayP3);
    return image;
}

// How far apart two colours are, in the largest channel difference.
int colourDistance(QRgb a, QRgb b)
{
    // Chebyshev distance: (10, 200, 30) against (0, 190, 60) is 30, the blue difference.
    return std::max(
        {qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
}

// The loader with the file system it takes relative paths by, working in `folder`.
struct LoaderUnderTest
{
    // Defaults to the process's working directory and the loader's standard cap. Tests pass a
    // smaller cap to check the shared budget, or another folder to check relative paths.
    explicit LoaderUnderTest(const QString& folder = QDir::currentPath(),
                             qint64 decodesInFlightBytes = kDecodesInFlightBytes)
        : files(folder, folder),
          loader(files, workers, HeifHelperOptions::besideProgram(), decodesInFlightBytes)
    {
    }
    // Declared before `loader`, so both exist before the loader is constructed from them and are
    // destroyed after it, as member order decides.
    LocalFileSystem files;
    WorkerPool workers;
    ImageFileLoader loader;
};

// Logs the path and reason of a failed load and returns a null Picture instead, so the next
// comparison fails with a message rather than std::get throwing.
Picture expectPicture(const PictureLoadResult& result)
{
    if (const auto* error = std::get_if<PictureLoadError>(&result))
        qWarning() << "load failed:" << error->path << error->reason;
    return std::holds_alternative<Picture>(result) ? std::get<Picture>(result) : Picture();
}

} // namespace

class PictureLoadingTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // Writes into the shared temporary folder and returns the path writeFixture reports, which the
    // tests then hand to the loader.
    QString write(const QString& name, const QByteArray& bytes)
    {
        return tavro::test::writeFixture(dir_, name, bytes);
    }

    QString path(const QString& name) const
    {
        // A leading '@' selects a committed fixture, so "@halves.gif" becomes kFixtures +
        // "halves.gif". Any other name is a file in the temporary folder, whether or not it exists
        // yet.
        return name.startsWith(QLatin1Char('@')) ? kFixtures + name.mid(1) : dir_.filePath(name);
    }

private slots:
    void initTestCase()
    {
        // Every file that later slots read by plain name is written here, before any of them runs.
        QVERIFY(dir_.isValid());
        const QByteArray jpeg = encode(halves(QSize(120, 80)), "jpeg");
        write("halves.jpg", jpeg);
        // The same JPEG bytes appear under an upper-case extension and under a .bmp name, so
        // recognition cannot hang on case or extension.
        write("HALVES.JPG", jpeg);
        write("jpeg-named.bmp", jpeg);
        // 4096 junk bytes after the end of the encoded JPEG.
        write("trailing.jpg", jpeg + QByteArray(4096, 'x'));
        const QByteArray bmp = encode(halves(QSize(120, 80)), "bmp");
        write("halves.bmp", bmp);
        // Red above blue, its rows stored top first: the height is negative.
        const QByteArray upright =
            encode(halves(QSize(120, 80)).transformed(QTransform().rotate(90)), "bmp");
        // Offset 10 of a BMP holds where the pixel rows start. Everything before it is headers,
        // copied unchanged apart from the height.
        const qsizetype pixels = qFromLittleEndian<quint32>(upright.constData() + 10);
        // The rotated image is 80 wide and 120 tall, so the pixel area divides into 120 rows of
        // equal, padded stride.
        const qsizetype stride = (upright.size() - pixels) / 120;
        QByteArray topDown = upright.left(pixels);
        // Offset 22 is the height; a negative value declares rows stored top first. The bottom-up
        // rows are then appended from the last stored row to the first.
        qToLittleEndian<qint32>(-120, topDown.data() + 22);
        for (qsizetype row = 119; row >= 0; --row)
            topDown += upright.mid(pixels + row * stride, stride);
        write("top-down.bmp", topDown);
        write("halves.ico", encode(halves(QSize(48, 32)), "ico"));
        write("halves.png", encode(halves(QSize(120, 80)), "png"));
        write("halves.webp", encode(halves(QSize(120, 80)), "webp"));
        write("halves.tif", encode(halves(QSize(120, 80)), "tiff"));
        write("HALVES.TIFF", encode(halves(QSize(120, 80)), "tiff"));
        // HEIF files exist only when an encoder is available; formats() skips their rows
        // otherwise.
        if (const auto heic = test::heifEncoded(halves(QSize(120, 80)), HeifKind::Heic)) {
            write("halves.heic", *heic);
            write("HALVES.HEIF", *heic);
        }
        if (const auto avif = test::heifEncoded(halves(QSize(120, 80)), HeifKind::Avif))
            write("halves.avif", *avif);
        // 1600 x 1200 files for the scaled-decoding, budget and prefetch tests; later slots also
        // copy large.jpg.
        write("large.jpg", encode(halves(QSize(1600, 1200)), "jpeg"));
        write("large.bmp", encode(halves(QSize(1600, 1200)), "bmp"));
    }

    void formats_data()
    {
        QTest::addColumn<QString>("name"); // '@' marks a committed fixture
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QByteArray>("colours"); // empty: not a halves picture
        QTest::addColumn<QImage::Format>("format");
        const QSize size(120, 80);
        // Each row states the pixel format the loader must hand out; the transparent GIF row
        // expects ARGB32_Premultiplied.
        QTest::newRow("jpeg") << "halves.jpg" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("upper-case name")
            << "HALVES.JPG" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("content decides the format")
            << "jpeg-named.bmp" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("bytes after the end of the jpeg")
            << "trailing.jpg" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("bmp") << "halves.bmp" << size << QByteArray("RB") << QImage::Format_RGB888;
        // The natural size 80 x 120 is the upright rotated picture; reading the rows in stored
        // order would put blue on top and give BR.
        QTest::newRow("bmp stored top row first")
            << "top-down.bmp" << QSize(80, 120) << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("ico") << "halves.ico" << QSize(48, 32) << QByteArray("RB")
                             << QImage::Format_RGB888;
        // Empty colours skip the halves check for a fixture that is not a halves picture; 48 x 48
        // is the largest size this icon holds.
        QTest::newRow("ico takes its largest size")
            << "@three-sizes.ico" << QSize(48, 48) << QByteArray()
            << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("gif") << "@halves.gif" << QSize(24, 16) << QByteArray("RB")
                             << QImage::Format_RGB888;
        QTest::newRow("png") << "halves.png" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("webp") << "halves.webp" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("tiff") << "halves.tif" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("tiff, upper-case name")
            << "HALVES.TIFF" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("heic") << "halves.heic" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("heif, upper-case name")
            << "HALVES.HEIF" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("avif") << "halves.avif" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("gif with transparency")
            << "@halves-transparent.gif" << QSize(24, 16) << QByteArray("RB")
            << QImage::Format_ARGB32_Premultiplied;
    }

    void formats()
    {
        QFETCH(QString, name);
        QFETCH(QSize, natural);
        QFETCH(QByteArray, colours);
        QFETCH(QImage::Format, format);
        // A missing file here means a HEIF row whose encoder was unavailable, and that row is
        // skipped. If the encoder exists but the file does not, the load itself fails.
        if (!QFile::exists(path(name)) && !test::heifEncoderAvailable())
            QSKIP(test::heifEncoderMissing());
        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        // Loading without a display size asks for the full picture, hence the full-resolution
        // check at the end.
        const Picture picture = expectPicture(loader.load(path(name)));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.naturalSize(), natural);
        // The source is recorded as an absolute path, whatever form of path the loader was given.
        QCOMPARE(picture.source(), QFileInfo(path(name)).absoluteFilePath());
        const QImage display = picture.image();
        QCOMPARE(display.size(), natural);
        QCOMPARE(display.format(), format);
        if (!colours.isEmpty())
            QCOMPARE(alongLongSide(display), colours);
        QVERIFY(picture.isFullResolution());
    }

    void exifOrientation_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QByteArray>("colours"); // along the upright long side
        // Orientations 6 and 8 turn the stored 160 x 80 into an upright 80 x 160, while 2 and 3
        // keep the size but reverse the colours. Five orientations times three container kinds
        // make fifteen rows.
        const struct
        {
            const char* name;
            int orientation;
            QSize natural;
            const char* colours;
        } turns[] = {{"1 as stored", 1, QSize(160, 80), "RB"},
                     {"2 mirrored", 2, QSize(160, 80), "BR"},
                     {"3 turned half round", 3, QSize(160, 80), "BR"},
                     {"6 turned clockwise", 6, QSize(80, 160), "RB"},
                     {"8 turned anticlockwise", 8, QSize(80, 160), "BR"}};
        for (const char* format : {"jpeg", "png", "webp"}) {
            for (const auto& turn : turns)
                QTest::addRow("%s %s", format, turn.name)
                    << QByteArray(format) << turn.orientation << turn.natural
                    << QByteArray(turn.colours);
        }
    }

    void exifOrientation()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, orientation);
        QFETCH(QSize, natural);
        QFETCH(QByteArray, colours);
        // Files are named by orientation and format, so each row writes its own file in the shared
        // folder.
        const QString file = write(QStringLiteral("turned-%1.%2").arg(orientation).arg(format),
                                   turnedFile(format, QSize(160, 80), orientation));
        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        // A 20 x 20 request is covered at a quarter of the upright size: 160 x 80 becomes 40 x 20
        // and 80 x 160 becomes 20 x 40, which is what natural / 4 gives.
        const Picture scaled = expectPicture(loader.load(file, QSize(20, 20)));
        QCOMPARE(scaled.naturalSize(), natural);
        QCOMPARE(scaled.image().size(), natural / 4);
        QCOMPARE(alongLongSide(scaled.image()), colours);
        // Decoded again from the file, as the picture store does, it comes out upright.
        const QImage again = expectPicture(loader.decode(scaled.source(), QSize())).image();
        QCOMPARE(again.size(), natural);
        QCOMPARE(alongLongSide(again), colours);
        // Loading with no display size must apply the same turn as the scaled path.
        const Picture full = expectPicture(loader.load(file));
        QCOMPARE(full.image().size(), natural);
        QCOMPARE(alongLongSide(full.image()), colours);
    }

    // A HEIF picture is turned as its file says (libheif applies the turn); the file is
    // turned here by an added property, its coded pixels left as they were.
    void heifRotation_data()
    {
        QTest::addColumn<int>("quarterTurns"); // anticlockwise
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QByteArray>("colours"); // along the upright long side
        QTest::newRow("not turned") << 0 << QSize(160, 80) << QByteArray("RB");
        // A quarter turn anticlockwise puts the blue right half on top, so reading down the tall
        // picture gives BR. Three quarters puts red on top and gives RB.
        QTest::newRow("a quarter anticlockwise") << 1 << QSize(80, 160) << QByteArray("BR");
        QTest::newRow("half round") << 2 << QSize(160, 80) << QByteArray("BR");
        QTest::newRow("three quarters anticlockwise") << 3 << QSize(80, 160) << QByteArray("RB");
    }
    void heifRotation()
    {
        QFETCH(int, quarterTurns);
        QFETCH(QSize, natural);
        QFETCH(QByteArray, colours);
        // Encoded afresh for each row; a missing encoder skips the row.
        const auto heic = test::heifEncoded(halves(QSize(160, 80)), HeifKind::Heic);
        if (!heic)
            QSKIP(test::heifEncoderMissing());
        const QString file = write(QStringLiteral("turned-%1.heic").arg(quarterTurns),
                                   test::withHeifRotation(*heic, quarterTurns));
        LoaderUnderTest under;
        // As with EXIF, a 20 x 20 request yields a quarter of the upright size.
        const Picture tile = expectPicture(under.loader.load(file, QSize(20, 20)));
        QCOMPARE(tile.naturalSize(), natural);
        QCOMPARE(tile.image().size(), natural / 4);
        QCOMPARE(alongLongSide(tile.image()), colours);
        const QImage full = expectPicture(under.loader.decode(tile.source(), QSize())).image();
        QCOMPARE(full.size(), natural);
        QCOMPARE(alongLongSide(full), colours);
    }

    // A tile small enough for the file's thumbnail is decoded from it alone; a larger
    // rendition from the whole picture.
    void heifThumbnailServesTiles_data()
    {
        QTest::addColumn<QSize>("displaySize");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<bool>("fromThumbnail");
        QTest::newRow("tile within the thumbnail") << QSize(100, 75) << QSize(100, 75) << true;
        QTest::newRow("tile the thumbnail's size") << QSize(200, 150) << QSize(200, 150) << true;
        QTest::newRow("viewer past the thumbnail") << QSize(400, 300) << QSize(400, 300) << false;
        QTest::newRow("export") << QSize() << QSize(1600, 1200) << false;
    }
    void heifThumbnailServesTiles()
    {
        QFETCH(QSize, displaySize);
        QFETCH(QSize, decoded);
        QFETCH(bool, fromThumbnail);
        // Static, so the 1600 x 1200 file is encoded once and reused by every row; the extra
        // arguments go to the encoder as given.
        static const auto heic =
            test::heifEncoded(halves(QSize(1600, 1200)), HeifKind::Heic, {"-t", "200"});
        if (!heic)
            QSKIP(test::heifEncoderMissing());
        const QString file = write("thumbnailed.heic", *heic);
        LoaderUnderTest under;
        const Picture picture = expectPicture(under.loader.load(file, displaySize));
        QCOMPARE(picture.naturalSize(), QSize(1600, 1200));
        // The tile and viewer rows match the display size exactly; the export row gives the
        // natural size.
        QCOMPARE(picture.image().size(), decoded);
        QCOMPARE(alongLongSide(picture.image()), QByteArray("RB"));
        // The whole picture's pixels alone are past what a decode of the thumbnail holds.
        const qint64 wholePixelBytes = qint64(1600) * 1200 * 4;
        QCOMPARE(under.loader.budget().peak() < wholePixelBytes, fromThumbnail);
    }

    // A tile is read from a TIFF's reduced copy when one covers it; a page of its own,
    // or a copy too small, leaves it to the first page.
    void tiffReducedPages_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QSize>("displaySize");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QByteArray>("colours");
        // The second page is drawn the other way round, to show which page was read.
        QTest::newRow("tile from the reduced copy")
            << true << QSize(50, 38) << QSize(51, 38) << QByteArray("BR");
        QTest::newRow("tile the copy's size")
            << true << QSize(100, 75) << QSize(100, 75) << QByteArray("BR");
        // 200 x 150 is past the 100 x 75 copy, so the first page is read and the colours go back
        // to RB.
        QTest::newRow("viewer past the copy")
            << true << QSize(200, 150) << QSize(200, 150) << QByteArray("RB");
        QTest::newRow("export") << true << QSize() << QSize(400, 300) << QByteArray("RB");
        // Same sizes as the first row, but the second page is not marked reduced, so it must be
        // ignored.
        QTest::newRow("second page of its own")
            << false << QSize(50, 38) << QSize(51, 38) << QByteArray("RB");
    }
    void tiffReducedPages()
    {
        QFETCH(bool, reduced);
        QFETCH(QSize, displaySize);
        QFETCH(QSize, decoded);
        QFETCH(QByteArray, colours);
        // Mirroring swaps the halves, so only this page reads BR.
        const QImage second = halves(QSize(100, 75)).mirrored(true, false);
        const QString file =
            write(reduced ? "pyramid.tif" : "pages.tif",
                  tiffPages({{halves(QSize(400, 300)), false}, {second, reduced}}));
        LoaderUnderTest under;
        const Picture picture = expectPicture(under.loader.load(file, displaySize));
        // The natural size is the first page's, whichever page supplied the pixels.
        QCOMPARE(picture.naturalSize(), QSize(400, 300));
        QCOMPARE(picture.image().size(), decoded);
        QCOMPARE(alongLongSide(picture.image()), colours);
    }

    void scaledDecoding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("displaySize");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("decoded");
        const QSize natural(1600, 1200);
        QTest::newRow("jpeg exact aspect")
            << "large.jpg" << QSize(400, 300) << natural << QSize(400, 300);
        // Covering 100 x 100 with a 4:3 picture fixes the height at 100 and rounds 133.33 up to
        // 134.
        QTest::newRow("jpeg covers both sides")
            << "large.jpg" << QSize(100, 100) << natural << QSize(134, 100);
        // A zero width leaves only the height to cover: 1600 * 600 / 1200 = 800.
        QTest::newRow("jpeg height only")
            << "large.jpg" << QSize(0, 600) << natural << QSize(800, 600);
        // Never enlarged: a request past the natural size returns the natural size.
        QTest::newRow("jpeg beyond natural")
            << "large.jpg" << QSize(3000, 3000) << natural << natural;
        QTest::newRow("jpeg no display size") << "large.jpg" << QSize() << natural << natural;
        QTest::newRow("bmp") << "large.bmp" << QSize(100, 100) << natural << QSize(134, 100);
        // Halving already gives 12 x 8, whose height of 8 covers the requested 4, so no smaller
        // scale is used.
        QTest::newRow("gif") << "@halves.gif" << QSize(12, 4) << QSize(24, 16) << QSize(12, 8);
    }

    void scaledDecoding()
    {
        QFETCH(QString, name);
        QFETCH(QSize, displaySize);
        QFETCH(QSize, natural);
        QFETCH(QSize, decoded);
        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        const Picture picture = expectPicture(loader.load(path(name), displaySize));
        QCOMPARE(picture.naturalSize(), natural);
        QCOMPARE(picture.image().size(), decoded);
        QCOMPARE(alongLongSide(picture.image()), QByteArray("RB"));
        // decode with an empty size is the full-resolution path, run on the same file that gave
        // the scaled picture.
        const QImage full = expectPicture(loader.decode(picture.source(), QSize())).image();
        QCOMPARE(full.size(), natural);
        QCOMPARE(alongLongSide(full), QByteArray("RB"));
        // Full resolution only when nothing was scaled, as in the beyond-natural and
        // no-display-size rows.
        QCOMPARE(picture.isFullResolution(), decoded == natural);
    }

    void embeddedProfileBecomesSrgb_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("displaySize");
        QTest::addColumn<QSize>("decoded");
        // Tile and viewer sizes match the 4:3 source exactly; export gives the source's own 320 x
        // 240. Six formats times three uses make eighteen rows.
        const struct
        {
            const char* name;
            QSize displaySize;
            QSize decoded;
        } uses[] = {{"tile", QSize(40, 30), QSize(40, 30)},
                    {"viewer", QSize(200, 150), QSize(200, 150)},
                    {"export", QSize(), QSize(320, 240)}};
        for (const QByteArray& format :
             {QByteArray("jpeg"), QByteArray("png"), QByteArray("webp"), QByteArray("tiff"),
              QByteArray("heic"), QByteArray("avif")}) {
            for (const auto& use : uses)
                QTest::addRow("%s %s", format.constData(), use.name)
                    << format << use.displaySize << use.decoded;
        }
    }

    void embeddedProfileBecomesSrgb()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, displaySize);
        QFETCH(QSize, decoded);
        const QImage source = displayP3Halves(QSize(320, 240));
        QByteArray bytes;
        // HEIF rows need the encoder; value_or leaves an empty array if encoding still fails, and
        // the test then fails on the load.
        if (format == "heic" || format == "avif") {
            if (!test::heifEncoderAvailable())
                QSKIP(test::heifEncoderMissing());
            bytes = test::heifEncoded(source, format == "avif" ? HeifKind::Avif : HeifKind::Heic,
                                      {"-q", "90"})
                        .value_or(QByteArray());
        } else {
            bytes = encode(source, format);
        }
        const QString file = write("p3." + format, bytes);
        LoaderUnderTest under;
        const QImage image = expectPicture(under.loader.load(file, displaySize)).image();
        QCOMPARE(image.size(), decoded);
        // Whatever profile the file carried, the loader hands out pixels tagged as sRGB.
        QCOMPARE(image.colorSpace(), QColorSpace(QColorSpace::SRgb));

        // The expected pixel is the stored Display P3 value mapped to sRGB by Qt itself, compared
        // channel by channel within the tolerance.
        const QColorTransform toSrgb =
            QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace::SRgb);
        const int tolerance = 6; // what lossy compression and scaling leave
        for (const double fx : {0.25, 0.75}) {
            // Row 120 is the middle of the 240-row source, matching image.height() / 2 in the
            // decoded picture at any scale.
            const QRgb stored = source.pixel(int(fx * source.width()), 120);
            const QRgb expected = toSrgb.map(stored);
            const QRgb shown = image.pixel(int(fx * image.width()), image.height() / 2);
            QVERIFY2(colourDistance(shown, expected) <= tolerance,
                     qPrintable(QStringLiteral("at %1: %2 for %3")
                                    .arg(fx)
                                    .arg(shown, 8, 16)
                                    .arg(expected, 8, 16)));
            if (fx > 0.5) // the green moves: the file's numbers alone would not pass
                QVERIFY(colourDistance(stored, expected) > 3 * tolerance);
        }
    }

    void photoBeyondQtDefaultAllocationLimit()
    {
        // 9000 x 6000 decodes to over 200 MB, past the 128 MB Qt allows by default.
        QImage image(9000, 6000, QImage::Format_RGB888);
        // Red left and blue right over the whole 9000 x 6000, the right half painted with QPainter
        // in one call rather than per pixel.
        image.fill(qRgb(255, 0, 0));
        QPainter(&image).fillRect(4500, 0, 4500, 6000, QColor(0, 0, 255));
        QImageWriter writer(dir_.filePath("huge.jpg"), "jpeg");
        // Low quality keeps the file small; it is the decoded size, not the file size, that passes
        // the limit.
        writer.setQuality(40);
        QVERIFY(writer.write(image));
        // Releases the large image before decoding, so the two never coexist in the test process.
        image = QImage();

        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        const Picture picture =
            expectPicture(loader.load(dir_.filePath("huge.jpg"), QSize(300, 300)));
        QCOMPARE(picture.naturalSize(), QSize(9000, 6000));
        // Covering 300 x 300 at 3:2 keeps the height: 9000 * 300 / 6000 = 450.
        QCOMPARE(picture.image().size(), QSize(450, 300));
        const QImage full = expectPicture(loader.decode(picture.source(), QSize())).image();
        // The full 9000 x 6000 decode must succeed too, not only the scaled one.
        QCOMPARE(full.size(), QSize(9000, 6000));
        QCOMPARE(alongLongSide(full), QByteArray("RB"));
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no file is written
        QTest::addColumn<QString>("reason");   // empty: any reason will do

        const QByteArray jpeg = encode(noise(QSize(200, 150)), "jpeg");
        const QByteArray thumbnail = encode(noise(QSize(16, 16)), "jpeg");
        const QByteArray bmp = encode(halves(QSize(120, 80)), "bmp");
        // Offset 18 is the BMP width; zeroing it leaves a header that declares no pixels.
        QByteArray zeroWidthBmp = bmp;
        qToLittleEndian<qint32>(0, zeroWidthBmp.data() + 18);
        const QByteArray gif = fixture("halves.gif");
        const QByteArray ico = fixture("three-sizes.ico");
        // 22 bytes and nothing after them, for the broken-metafile row, which accepts any reason.
        const QByteArray placeable("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

        // Null bytes: no file is written, so this path names a file that does not exist.
        QTest::newRow("missing") << "missing.jpg" << QByteArray() << load_error::unreadableFile();
        // QByteArray("") is empty but not null, so a zero-byte file is written.
        QTest::newRow("empty") << "empty.jpg" << QByteArray("") << load_error::notAPicture();
        QTest::newRow("text named jpg")
            << "notes.jpg" << QByteArray("これは画像ではありません\n") << load_error::notAPicture();
        const QByteArray png = encode(halves(QSize(120, 80)), "png");
        // Half a PNG is recognised as PNG but fails while decoding, hence damaged rather than not
        // a picture.
        QTest::newRow("truncated png")
            << "cut.png" << png.left(png.size() / 2) << load_error::damagedPicture();
        QTest::newRow("zero width bmp") << "zero.bmp" << zeroWidthBmp << load_error::notAPicture();
        QTest::newRow("truncated jpeg")
            << "cut.jpg" << jpeg.left(jpeg.size() * 6 / 10) << load_error::damagedPicture();
        // The APP1 segment holds a complete 16 x 16 JPEG near the start. Cutting at 80% of the
        // larger noise file's length keeps that thumbnail whole while the main data is cut, and
        // the load must still fail.
        QTest::newRow("truncated jpeg whose thumbnail is whole")
            << "cut-thumbnail.jpg"
            << afterStartMarker(jpeg, segment(0xE1, thumbnail)).left(jpeg.size() * 8 / 10)
            << load_error::damagedPicture();
        QTest::newRow("jpeg headers only")
            << "headers.jpg" << jpeg.left(300) << load_error::damagedPicture();
        QTest::newRow("truncated bmp")
            << "cut.bmp" << bmp.left(bmp.size() - 100) << load_error::damagedPicture();
        QTest::newRow("truncated gif")
            << "cut.gif" << gif.left(gif.size() * 7 / 10) << load_error::damagedPicture();
        // The icon and metafile rows accept any non-empty reason.
        QTest::newRow("truncated ico") << "cut.ico" << ico.left(ico.size() / 2) << QString();
        // Only the frame header's declared sizes change; the scan data stays that of 200 x 150.
        QTest::newRow("jpeg declaring a side over the limit")
            << "wide.jpg" << withDeclaredSize(jpeg, QSize(40000, 100)) << load_error::tooLarge();
        QTest::newRow("jpeg declaring too many pixels")
            << "many.jpg" << withDeclaredSize(jpeg, QSize(20000, 20000)) << load_error::tooLarge();
        QTest::newRow("metafile with a broken body") << "broken.wmf" << placeable << QString();
    }

    void badFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // The error must name the path as given and carry a non-empty reason; the exact reason is
        // compared only where the row sets one.
        const QString file = bytes.isNull() ? dir_.filePath(name) : write(name, bytes);
        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        const PictureLoadResult result = loader.load(file, QSize(50, 50));
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        const auto& error = std::get<PictureLoadError>(result);
        QCOMPARE(error.path, file);
        QVERIFY(!error.reason.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(error.reason, reason);
    }

    // Files whose headers ask for far more than their bytes hold: refused, by name, from
    // the headers alone, before anything large is allocated.
    void hostileFilesAreRefusedBeforeDecoding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("run-length bmp of 16384 x 16384")
            << "bmp-run-length-16384.bmp" << load_error::tooLarge();
        QTest::newRow("bmp sizes whose product wraps")
            << "bmp-sizes-that-wrap.bmp" << load_error::damagedPicture();
        QTest::newRow("gif frame on a huge screen")
            << "gif-screen-30000x8000.gif" << load_error::tooLarge();
        QTest::newRow("icon holding a png of 20000 x 10000")
            << "ico-png-20000x10000.ico" << load_error::tooLarge();
        QTest::newRow("progressive jpeg of 16384 x 16384")
            << "jpeg-progressive-16384.jpg" << load_error::tooLarge();
        QTest::newRow("progressive jpeg of 3000 scans")
            << "jpeg-progressive-3000-scans.jpg" << load_error::tooLarge();
        QTest::newRow("jpeg whose first scan leaves components for later")
            << "jpeg-one-component-scan-16384.jpg" << load_error::tooLarge();
        QTest::newRow("arithmetic-coded jpeg of 16384 x 16384")
            << "jpeg-arithmetic-16384.jpg" << load_error::tooLarge();
        QTest::newRow("png of 20000 x 10000") << "png-20000x10000.png" << load_error::tooLarge();
        QTest::newRow("png of 16-bit samples")
            << "png-16-bit-grey-6500.png" << load_error::tooLarge();
        QTest::newRow("png whose text chunk runs past the end")
            << "png-text-past-the-end.png" << load_error::tooLarge();
        QTest::newRow("tiff of 30000 x 8000") << "tiff-30000x8000.tif" << load_error::tooLarge();
        QTest::newRow("bigtiff of 16-bit samples")
            << "tiff-big-16-bit-grey-6500.tif" << load_error::tooLarge();
        QTest::newRow("webp canvas of 16384 x 16384")
            << "webp-16384x16384.webp" << load_error::tooLarge();
        QTest::newRow("jpeg of 17 MB of comments")
            << "jpeg-comments-17mb.jpg" << load_error::tooLarge();
        QTest::newRow("icon png with compressed text chunks")
            << "ico-png-text-chunks.ico" << load_error::tooLarge();
        QTest::newRow("icon png of 16-bit samples")
            << "ico-png-16-bit-grey-6500.ico" << load_error::tooLarge();
        QTest::newRow("metafile bitmap past the budget")
            << "wmf-run-length-bitmap.wmf" << load_error::tooLarge();
        QTest::newRow("metafile of too many records")
            << "wmf-records.wmf" << load_error::tooComplex();
        QTest::newRow("metafile polygon past the work of a drawing")
            << "wmf-polygon-32000-spikes.wmf" << load_error::tooComplex();
    }
    void hostileFilesAreRefusedBeforeDecoding()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // hostileFile builds each file from its name, so the row's name both picks the bytes and
        // names the file written.
        const QString file = write(name, tavro::test::hostileFile(name));
        LoaderUnderTest under;
        const PictureLoadResult result = under.loader.load(file, QSize(320, 240));
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        QCOMPARE(std::get<PictureLoadError>(result).path, file);
        // The reason must match exactly, so too large, too complex and damaged stay distinct
        // refusals.
        QCOMPARE(std::get<PictureLoadError>(result).reason, reason);
    }

    // HEIC and AVIF files made by heif-enc: the hostile ones refused by name from their
    // headers, holding no more than their bytes; the honest ones made into pictures.
    void heifFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // empty: a picture of this size
        QTest::addColumn<QSize>("natural");
        QTest::newRow("heic declaring 16384 x 16384")
            << "heic-16384x16384.heic" << load_error::tooLarge() << QSize();
        QTest::newRow("avif declaring 29000 x 29000")
            << "avif-29000x29000.avif" << load_error::tooLarge() << QSize();
        QTest::newRow("heic declaring sides past any picture's")
            << "heic-40000x40000.heic" << load_error::tooLarge() << QSize();
        QTest::newRow("heic cut short")
            << "heic-cut-short.heic" << load_error::damagedPicture() << QSize();
        QTest::newRow("heic") << "honest.heic" << QString() << QSize(64, 48);
        QTest::newRow("avif") << "honest.avif" << QString() << QSize(64, 48);
        QTest::newRow("heic with a thumbnail")
            << "honest-thumbnail.heic" << QString() << QSize(64, 48);
        QTest::newRow("avif with transparency")
            << "honest-alpha.avif" << QString() << QSize(64, 48);
        QTest::newRow("heic turned") << "honest-turned.heic" << QString() << QSize(48, 64);
        QTest::newRow("avif turned") << "honest-turned.avif" << QString() << QSize(48, 64);
    }
    void heifFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(QSize, natural);
        // Built once across rows. A name missing from the list means it could not be made, and the
        // row is skipped.
        static const QList<test::HostileFile> files = test::heifFiles();
        const auto found = std::find_if(files.begin(), files.end(),
                                        [&](const test::HostileFile& f) { return f.name == name; });
        if (found == files.end())
            QSKIP(test::heifEncoderMissing());
        const QString file = write(name, found->bytes);
        LoaderUnderTest under;
        const PictureLoadResult result = under.loader.load(file, QSize(32, 32));
        // An empty reason means the file must load with the stated natural size, and with alpha
        // only when its name says alpha.
        if (reason.isEmpty()) {
            const Picture picture = expectPicture(result);
            QCOMPARE(picture.naturalSize(), natural);
            QCOMPARE(picture.image().hasAlphaChannel(), name.contains("alpha"));
            return;
        }
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        QCOMPARE(std::get<PictureLoadError>(result).path, file);
        QCOMPARE(std::get<PictureLoadError>(result).reason, reason);
        // For a too-large refusal, the loader's peak reservation must not pass the file's own
        // size, so nothing the header declared was reserved.
        if (reason == load_error::tooLarge())
            QVERIFY(under.loader.budget().peak() <= found->bytes.size());
    }

    // Files whose decoders would be told of a far larger frame than the picture they
    // belong to (an AV1 sequence header, a grid's canvas): refused before the decoder
    // allocates it.
    void heifFramesPastTheirPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("av1 sequence header") << "av1-frame-past-its-picture.avif";
        QTest::newRow("grid canvas") << "grid-canvas-past-its-picture.heic";
        QTest::newRow("av1 sequence header past a thin picture turned")
            << "av1-frame-past-its-turned-picture.avif";
        QTest::newRow("grid canvas behind item locations of odd field sizes")
            << "grid-canvas-behind-odd-item-locations.heic";
        // Findings of the fuzzer: what gets past the checks of the boxes is refused by
        // the helper's cap.
        QTest::newRow("grid tiles declared past the picture")
            << "grid-tiles-declared-past-the-picture.heic";
        QTest::newRow("grid read past its box") << "grid-read-past-its-box.heic";
        QTest::newRow("grid tiles behind an odd brand") << "grid-tiles-behind-an-odd-brand.heic";
        QTest::newRow("grid tiles behind a mutated box") << "grid-tiles-behind-a-mutated-box.heic";
    }
    void heifFramesPastTheirPictures()
    {
        QFETCH(QString, name);
        LoaderUnderTest under;
        // Read straight from the committed fixtures, not copied into the temporary folder.
        const PictureLoadResult result = under.loader.load(kFixtures + name, QSize(32, 32));
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        // Only the reason is compared, whatever path the error carries.
        QCOMPARE(std::get<PictureLoadError>(result).reason, load_error::tooLarge());
    }

    // Sparse files: a header, then nothing written up to a size past the format's limit.
    void filesTooLargeToReadAreRefusedUnread_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<qint64>("size");
        QTest::newRow("metafile of 65 MB")
            << "huge.wmf" << QByteArray::fromHex("010009000003000000000000000000000000")
            << (qint64(65) << 20);
        QTest::newRow("jpeg of 129 MB")
            << "huge.jpg" << encode(halves(QSize(8, 8)), "jpeg") << (qint64(129) << 20);
        QTest::newRow("jpeg of 8 GB")
            << "vast.jpg" << encode(halves(QSize(8, 8)), "jpeg") << (qint64(8) << 30);
        QTest::newRow("heic of 129 MB") << "huge.heic"
                                        << QByteArray("\0\0\0\x18"
                                                      "ftypheic\0\0\0\0mif1heic",
                                                      24)
                                        << (qint64(129) << 20);
    }
    void filesTooLargeToReadAreRefusedUnread()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, header);
        QFETCH(qint64, size);
        // Only the header is written; resize then extends the file to the full size without
        // writing the rest.
        QFile file(dir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header);
        QVERIFY(file.resize(size));
        file.close();
        LoaderUnderTest under;
        const PictureLoadResult result = under.loader.load(file.fileName(), QSize(50, 50));
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        QCOMPARE(std::get<PictureLoadError>(result).reason, load_error::tooLarge());
        // A peak of zero shows the refusal came from the file size alone, before any bytes were
        // reserved for decoding.
        QCOMPARE(under.loader.budget().peak(), 0);
        // Removed at once, so the large files do not stay in the shared folder for later slots.
        file.remove();
    }

    // Cheap at the tile's size, too large in full: the tile is made, the full picture is
    // refused rather than decoded.
    void fullResolutionHasItsOwnBudget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("baseline jpeg of 16384 x 16384") << "jpeg-baseline-16384.jpg";
        QTest::newRow("placeable metafile of 16384 x 16384") << "wmf-placeable-16384.wmf";
    }
    void fullResolutionHasItsOwnBudget()
    {
        QFETCH(QString, name);
        const QString file = write(name, tavro::test::hostileFile(name));
        LoaderUnderTest under;
        // A 320 x 240 request on a 16384-square picture is covered at 320 x 320, cheap enough to
        // make.
        const Picture tile = expectPicture(under.loader.load(file, QSize(320, 240)));
        QCOMPARE(tile.naturalSize(), QSize(16384, 16384));
        QCOMPARE(tile.image().size(), QSize(320, 320));
        // A full-size decode on the same loader is refused, so the tile's success does not carry
        // over to it.
        const PictureLoadResult full = under.loader.decode(file, QSize());
        QVERIFY(std::holds_alternative<PictureLoadError>(full));
        QCOMPARE(std::get<PictureLoadError>(full).reason, load_error::tooLarge());
    }

    void pipesAreRefusedWithoutBlocking()
    {
        // A .jpg name, so the extension alone would send it to a decoder.
        const QString fifo = dir_.filePath("b-fifo.jpg");
        // An open for reading on a FIFO with no writer waits until a writer appears, so the loader
        // must refuse it without opening it that way.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        LoaderUnderTest under;
        // Optional because the result is assigned inside the lambda; it is read only after
        // returnsWithoutBlocking reports success.
        std::optional<PictureLoadResult> result;
        QVERIFY(
            returnsWithoutBlocking(fifo, [&] { result = under.loader.load(fifo, QSize(50, 50)); }));
        QVERIFY(std::holds_alternative<PictureLoadError>(*result));
        QCOMPARE(std::get<PictureLoadError>(*result).reason, load_error::unreadableFile());
        QFile::remove(fifo);
    }

    void decodesInFlightShareOneBudget()
    {
        // Each of these decodes holds about half a megabyte: two would not fit at once.
        const qint64 capacity = qint64(1) << 20;
        QStringList files;
        // Eight copies of large.jpg, so the prefetch has many decodes it could run at once.
        for (int copy = 0; copy < 8; ++copy) {
            files << dir_.filePath(QStringLiteral("budget%1.jpg").arg(copy));
            QFile::copy(path("large.jpg"), files.last());
        }
        LoaderUnderTest under(QDir::currentPath(), capacity);
        // Prefetch first, then load each file at the same size, so the loads can be served by
        // prefetched work that ran under the shared cap.
        under.loader.prefetch(files, QSize(100, 100));
        for (const QString& file : files)
            QCOMPARE(expectPicture(under.loader.load(file, QSize(100, 100))).image().size(),
                     QSize(134, 100));
        const DecodeBudget& budget = under.loader.budget();
        QVERIFY(budget.peak() > 0);
        // The peak across all decodes stays within the cap, and inFlight back at zero shows every
        // reservation was released.
        QVERIFY2(budget.peak() <= capacity, qPrintable(QString::number(budget.peak())));
        QCOMPARE(budget.inFlight(), 0);
    }

    void prefetchedLoadsMatchPlainLoads()
    {
        // Mixes formats, fixtures, a missing file and a text file named .jpg, so error results
        // must match too.
        QStringList files = {path("halves.jpg"),       path("halves.bmp"),
                             path("@halves.gif"),      path("@three-sizes.ico"),
                             path("large.jpg"),        dir_.filePath("missing.jpg"),
                             write("text.jpg", "text")};
        // Twelve copies of large.jpg; they stay in the folder, and
        // cancelledOrAbandonedPrefetchIsHarmless loads them later.
        for (int copy = 0; copy < 12; ++copy)
            QFile::copy(path("large.jpg"), dir_.filePath(QStringLiteral("copy%1.jpg").arg(copy)));
        for (int copy = 0; copy < 12; ++copy)
            files << dir_.filePath(QStringLiteral("copy%1.jpg").arg(copy));
        const QSize displaySize(50, 50);

        // Two separate loaders, so the plain loads never see the other loader's prefetched work.
        LoaderUnderTest plainLoader;
        LoaderUnderTest aheadLoader;
        ImageFileLoader& plain = plainLoader.loader;
        ImageFileLoader& ahead = aheadLoader.loader;
        ahead.prefetch(files, displaySize);
        // Walks the list from its end, the opposite of the order handed to prefetch.
        for (auto file = files.crbegin(); file != files.crend(); ++file) {
            const PictureLoadResult expected = plain.load(*file, displaySize);
            const PictureLoadResult actual = ahead.load(*file, displaySize);
            // Variant indices are compared first, so std::get on `actual` below cannot throw.
            QCOMPARE(actual.index(), expected.index());
            if (const auto* error = std::get_if<PictureLoadError>(&expected)) {
                QCOMPARE(std::get<PictureLoadError>(actual).reason, error->reason);
                continue;
            }
            const Picture want = std::get<Picture>(expected);
            const Picture got = std::get<Picture>(actual);
            QCOMPARE(got.source(), want.source());
            QCOMPARE(got.naturalSize(), want.naturalSize());
            // Pixel-for-pixel equality: a prefetched picture must be the same image, not just the
            // same size.
            QCOMPARE(got.image(), want.image());
        }
    }

    void prefetchAtAnotherSizeIsNotUsed()
    {
        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        // After a prefetch at 50 x 50, a load without a display size must not return the small
        // prefetched picture.
        loader.prefetch({path("large.jpg")}, QSize(50, 50));
        const Picture natural = expectPicture(loader.load(path("large.jpg")));
        QCOMPARE(natural.image().size(), QSize(1600, 1200));
        const Picture small = expectPicture(loader.load(path("large.jpg"), QSize(50, 50)));
        // 1600 x 1200 covering 50 x 50 gives 1600 * 50 / 1200 = 66.67, rounded up to 67.
        QCOMPARE(small.image().size(), QSize(67, 50));
    }

    // Relative paths are the program's working directory's, not the process's.
    void relativePathsMeetAbsoluteOnes()
    {
        // The loader's folder is the temporary folder, which the next check confirms differs from
        // the process's working directory.
        LoaderUnderTest under(dir_.path());
        ImageFileLoader& loader = under.loader;
        QVERIFY(QDir::currentPath() != dir_.path());
        // Prefetched by relative name, then loaded by absolute path at the same size, so both
        // names must lead to one file.
        loader.prefetch({QStringLiteral("halves.jpg")}, QSize(10, 10));
        const Picture picture = expectPicture(loader.load(path("halves.jpg"), QSize(10, 10)));
        const Picture relative = expectPicture(loader.load(QStringLiteral("halves.bmp")));
        QCOMPARE(picture.source(), QFileInfo(path("halves.jpg")).absoluteFilePath());
        // 120 x 80 covering 10 x 10 gives 15 x 10.
        QCOMPARE(picture.image().size(), QSize(15, 10));
        QCOMPARE(relative.source(), QFileInfo(path("halves.bmp")).absoluteFilePath());
        // The error path for a relative name is resolved against the loader's folder.
        QCOMPARE(std::get<PictureLoadError>(loader.load(QStringLiteral("missing.jpg"))).path,
                 dir_.filePath(QStringLiteral("missing.jpg")));
    }

    void cancelledOrAbandonedPrefetchIsHarmless()
    {
        // Uses the copy files written by prefetchedLoadsMatchPlainLoads, which runs first because
        // slots run in declaration order.
        QStringList files;
        for (int copy = 0; copy < 12; ++copy)
            files << dir_.filePath(QStringLiteral("copy%1.jpg").arg(copy));
        {
            LoaderUnderTest under;
            ImageFileLoader& loader = under.loader;
            loader.prefetch(files, QSize(100, 100));
            // Cancelling right after queueing must leave later loads working normally.
            loader.cancelPrefetch();
            for (const QString& file : files)
                QCOMPARE(expectPicture(loader.load(file, QSize(100, 100))).image().size(),
                         QSize(134, 100));
            // Queued again and left running. Leaving the scope destroys the loader, then the pool,
            // then the file system, with work still queued.
            loader.prefetch(files, QSize(100, 100));
        } // destroyed with work still queued
    }
};

// Runs every private slot in declaration order under a non-GUI application object. The moc include
// is needed because the Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(PictureLoadingTest)
#include "picture_loading_test.moc"
