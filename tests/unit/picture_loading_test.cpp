#include "codecs/image_file_loader.h"
#include "hostile/hostile_files.h"
#include "services/local_file_system.h"
#include "services/worker_pool.h"
#include "support/fixture_files.h"
#include "without_blocking.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace tavro;

namespace {

const QString kFixtures = QStringLiteral(TAVRO_TEST_DATA "/pictures/");

// Left half red, right half blue: shows which way a picture came out.
QImage halves(QSize size)
{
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
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate());
    }
    return image;
}

QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QByteArray fixture(const QString& name)
{
    QFile file(kFixtures + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray segment(quint8 marker, const QByteArray& payload)
{
    QByteArray bytes(4, '\0');
    bytes[0] = char(0xFF);
    bytes[1] = char(marker);
    qToBigEndian<quint16>(quint16(payload.size() + 2), bytes.data() + 2);
    return bytes + payload;
}

// An EXIF block with a single orientation entry, little-endian TIFF.
QByteArray exifOrientationSegment(int orientation)
{
    QByteArray tiff(26, '\0');
    char* t = tiff.data();
    t[0] = t[1] = 'I';
    qToLittleEndian<quint16>(42, t + 2);
    qToLittleEndian<quint32>(8, t + 4);
    qToLittleEndian<quint16>(1, t + 8);
    qToLittleEndian<quint16>(0x0112, t + 10);
    qToLittleEndian<quint16>(3, t + 12);
    qToLittleEndian<quint32>(1, t + 14);
    qToLittleEndian<quint16>(quint16(orientation), t + 18);
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

QByteArray afterStartMarker(QByteArray jpeg, const QByteArray& inserted)
{
    return jpeg.insert(2, inserted);
}

// Rewrites the frame size a JPEG declares, leaving its data as it was.
QByteArray withDeclaredSize(QByteArray jpeg, QSize size)
{
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    Q_ASSERT(frame > 0);
    qToBigEndian<quint16>(quint16(size.height()), jpeg.data() + frame + 5);
    qToBigEndian<quint16>(quint16(size.width()), jpeg.data() + frame + 7);
    return jpeg;
}

// 'R', 'B' or '?' for the colour at a point given in fractions of the image.
char colourAt(const QImage& image, double fx, double fy)
{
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
    if (image.width() >= image.height())
        colours.append(colourAt(image, 0.25, 0.5)).append(colourAt(image, 0.75, 0.5));
    else
        colours.append(colourAt(image, 0.5, 0.25)).append(colourAt(image, 0.5, 0.75));
    return colours;
}

// The loader with the file system it takes relative paths by, working in `folder`.
struct LoaderUnderTest
{
    explicit LoaderUnderTest(const QString& folder = QDir::currentPath(),
                             qint64 decodesInFlightBytes = kDecodesInFlightBytes)
        : files(folder, folder), loader(files, workers, decodesInFlightBytes)
    {
    }
    LocalFileSystem files;
    WorkerPool workers;
    ImageFileLoader loader;
};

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

    QString write(const QString& name, const QByteArray& bytes)
    {
        return tavro::test::writeFixture(dir_, name, bytes);
    }

    QString path(const QString& name) const
    {
        return name.startsWith(QLatin1Char('@')) ? kFixtures + name.mid(1) : dir_.filePath(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QByteArray jpeg = encode(halves(QSize(120, 80)), "jpeg");
        write("halves.jpg", jpeg);
        write("HALVES.JPG", jpeg);
        write("jpeg-named.bmp", jpeg);
        write("trailing.jpg", jpeg + QByteArray(4096, 'x'));
        const QByteArray bmp = encode(halves(QSize(120, 80)), "bmp");
        write("halves.bmp", bmp);
        // Red above blue, its rows stored top first: the height is negative.
        const QByteArray upright =
            encode(halves(QSize(120, 80)).transformed(QTransform().rotate(90)), "bmp");
        const qsizetype pixels = qFromLittleEndian<quint32>(upright.constData() + 10);
        const qsizetype stride = (upright.size() - pixels) / 120;
        QByteArray topDown = upright.left(pixels);
        qToLittleEndian<qint32>(-120, topDown.data() + 22);
        for (qsizetype row = 119; row >= 0; --row)
            topDown += upright.mid(pixels + row * stride, stride);
        write("top-down.bmp", topDown);
        write("halves.ico", encode(halves(QSize(48, 32)), "ico"));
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
        QTest::newRow("jpeg") << "halves.jpg" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("upper-case name")
            << "HALVES.JPG" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("content decides the format")
            << "jpeg-named.bmp" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("bytes after the end of the jpeg")
            << "trailing.jpg" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("bmp") << "halves.bmp" << size << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("bmp stored top row first")
            << "top-down.bmp" << QSize(80, 120) << QByteArray("RB") << QImage::Format_RGB888;
        QTest::newRow("ico") << "halves.ico" << QSize(48, 32) << QByteArray("RB")
                             << QImage::Format_RGB888;
        QTest::newRow("ico takes its largest size")
            << "@three-sizes.ico" << QSize(48, 48) << QByteArray()
            << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("gif") << "@halves.gif" << QSize(24, 16) << QByteArray("RB")
                             << QImage::Format_RGB888;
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
        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        const Picture picture = expectPicture(loader.load(path(name)));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.naturalSize(), natural);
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
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QByteArray>("colours"); // along the upright long side
        QTest::newRow("1 as stored") << 1 << QSize(160, 80) << QByteArray("RB");
        QTest::newRow("3 turned half round") << 3 << QSize(160, 80) << QByteArray("BR");
        QTest::newRow("6 turned clockwise") << 6 << QSize(80, 160) << QByteArray("RB");
        QTest::newRow("8 turned anticlockwise") << 8 << QSize(80, 160) << QByteArray("BR");
    }

    void exifOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, natural);
        QFETCH(QByteArray, colours);
        const QString file = write(QStringLiteral("turned-%1.jpg").arg(orientation),
                                   afterStartMarker(encode(halves(QSize(160, 80)), "jpeg"),
                                                    exifOrientationSegment(orientation)));
        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        const Picture scaled = expectPicture(loader.load(file, QSize(20, 20)));
        QCOMPARE(scaled.naturalSize(), natural);
        QCOMPARE(scaled.image().size(), natural / 4);
        QCOMPARE(alongLongSide(scaled.image()), colours);
        // Decoded again from the file, as the picture store does, it comes out upright.
        const QImage again = expectPicture(loader.decode(scaled.source(), QSize())).image();
        QCOMPARE(again.size(), natural);
        QCOMPARE(alongLongSide(again), colours);
        const Picture full = expectPicture(loader.load(file));
        QCOMPARE(full.image().size(), natural);
        QCOMPARE(alongLongSide(full.image()), colours);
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
        QTest::newRow("jpeg covers both sides")
            << "large.jpg" << QSize(100, 100) << natural << QSize(134, 100);
        QTest::newRow("jpeg height only")
            << "large.jpg" << QSize(0, 600) << natural << QSize(800, 600);
        QTest::newRow("jpeg beyond natural")
            << "large.jpg" << QSize(3000, 3000) << natural << natural;
        QTest::newRow("jpeg no display size") << "large.jpg" << QSize() << natural << natural;
        QTest::newRow("bmp") << "large.bmp" << QSize(100, 100) << natural << QSize(134, 100);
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
        const QImage full = expectPicture(loader.decode(picture.source(), QSize())).image();
        QCOMPARE(full.size(), natural);
        QCOMPARE(alongLongSide(full), QByteArray("RB"));
        QCOMPARE(picture.isFullResolution(), decoded == natural);
    }

    void photoBeyondQtDefaultAllocationLimit()
    {
        // 9000 x 6000 decodes to over 200 MB, past the 128 MB Qt allows by default.
        QImage image(9000, 6000, QImage::Format_RGB888);
        image.fill(qRgb(255, 0, 0));
        QPainter(&image).fillRect(4500, 0, 4500, 6000, QColor(0, 0, 255));
        QImageWriter writer(dir_.filePath("huge.jpg"), "jpeg");
        writer.setQuality(40);
        QVERIFY(writer.write(image));
        image = QImage();

        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        const Picture picture =
            expectPicture(loader.load(dir_.filePath("huge.jpg"), QSize(300, 300)));
        QCOMPARE(picture.naturalSize(), QSize(9000, 6000));
        QCOMPARE(picture.image().size(), QSize(450, 300));
        const QImage full = expectPicture(loader.decode(picture.source(), QSize())).image();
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
        QByteArray zeroWidthBmp = bmp;
        qToLittleEndian<qint32>(0, zeroWidthBmp.data() + 18);
        const QByteArray gif = fixture("halves.gif");
        const QByteArray ico = fixture("three-sizes.ico");
        const QByteArray placeable("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

        QTest::newRow("missing") << "missing.jpg" << QByteArray() << load_error::unreadableFile();
        QTest::newRow("empty") << "empty.jpg" << QByteArray("") << load_error::notAPicture();
        QTest::newRow("text named jpg")
            << "notes.jpg" << QByteArray("これは画像ではありません\n") << load_error::notAPicture();
        QTest::newRow("png is not offered")
            << "halves.png" << encode(halves(QSize(8, 8)), "png") << load_error::notAPicture();
        QTest::newRow("zero width bmp") << "zero.bmp" << zeroWidthBmp << load_error::notAPicture();
        QTest::newRow("truncated jpeg")
            << "cut.jpg" << jpeg.left(jpeg.size() * 6 / 10) << load_error::damagedPicture();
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
        QTest::newRow("truncated ico") << "cut.ico" << ico.left(ico.size() / 2) << QString();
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
        const QString file = write(name, tavro::test::hostileFile(name));
        LoaderUnderTest under;
        const PictureLoadResult result = under.loader.load(file, QSize(320, 240));
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        QCOMPARE(std::get<PictureLoadError>(result).path, file);
        QCOMPARE(std::get<PictureLoadError>(result).reason, reason);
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
    }
    void filesTooLargeToReadAreRefusedUnread()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, header);
        QFETCH(qint64, size);
        QFile file(dir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header);
        QVERIFY(file.resize(size));
        file.close();
        LoaderUnderTest under;
        const PictureLoadResult result = under.loader.load(file.fileName(), QSize(50, 50));
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        QCOMPARE(std::get<PictureLoadError>(result).reason, load_error::tooLarge());
        QCOMPARE(under.loader.budget().peak(), 0);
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
        const Picture tile = expectPicture(under.loader.load(file, QSize(320, 240)));
        QCOMPARE(tile.naturalSize(), QSize(16384, 16384));
        QCOMPARE(tile.image().size(), QSize(320, 320));
        const PictureLoadResult full = under.loader.decode(file, QSize());
        QVERIFY(std::holds_alternative<PictureLoadError>(full));
        QCOMPARE(std::get<PictureLoadError>(full).reason, load_error::tooLarge());
    }

    void pipesAreRefusedWithoutBlocking()
    {
        const QString fifo = dir_.filePath("b-fifo.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        LoaderUnderTest under;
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
        for (int copy = 0; copy < 8; ++copy) {
            files << dir_.filePath(QStringLiteral("budget%1.jpg").arg(copy));
            QFile::copy(path("large.jpg"), files.last());
        }
        LoaderUnderTest under(QDir::currentPath(), capacity);
        under.loader.prefetch(files, QSize(100, 100));
        for (const QString& file : files)
            QCOMPARE(expectPicture(under.loader.load(file, QSize(100, 100))).image().size(),
                     QSize(134, 100));
        const DecodeBudget& budget = under.loader.budget();
        QVERIFY(budget.peak() > 0);
        QVERIFY2(budget.peak() <= capacity, qPrintable(QString::number(budget.peak())));
        QCOMPARE(budget.inFlight(), 0);
    }

    void prefetchedLoadsMatchPlainLoads()
    {
        QStringList files = {path("halves.jpg"),       path("halves.bmp"),
                             path("@halves.gif"),      path("@three-sizes.ico"),
                             path("large.jpg"),        dir_.filePath("missing.jpg"),
                             write("text.jpg", "text")};
        for (int copy = 0; copy < 12; ++copy)
            QFile::copy(path("large.jpg"), dir_.filePath(QStringLiteral("copy%1.jpg").arg(copy)));
        for (int copy = 0; copy < 12; ++copy)
            files << dir_.filePath(QStringLiteral("copy%1.jpg").arg(copy));
        const QSize displaySize(50, 50);

        LoaderUnderTest plainLoader;
        LoaderUnderTest aheadLoader;
        ImageFileLoader& plain = plainLoader.loader;
        ImageFileLoader& ahead = aheadLoader.loader;
        ahead.prefetch(files, displaySize);
        for (auto file = files.crbegin(); file != files.crend(); ++file) {
            const PictureLoadResult expected = plain.load(*file, displaySize);
            const PictureLoadResult actual = ahead.load(*file, displaySize);
            QCOMPARE(actual.index(), expected.index());
            if (const auto* error = std::get_if<PictureLoadError>(&expected)) {
                QCOMPARE(std::get<PictureLoadError>(actual).reason, error->reason);
                continue;
            }
            const Picture want = std::get<Picture>(expected);
            const Picture got = std::get<Picture>(actual);
            QCOMPARE(got.source(), want.source());
            QCOMPARE(got.naturalSize(), want.naturalSize());
            QCOMPARE(got.image(), want.image());
        }
    }

    void prefetchAtAnotherSizeIsNotUsed()
    {
        LoaderUnderTest under;
        ImageFileLoader& loader = under.loader;
        loader.prefetch({path("large.jpg")}, QSize(50, 50));
        const Picture natural = expectPicture(loader.load(path("large.jpg")));
        QCOMPARE(natural.image().size(), QSize(1600, 1200));
        const Picture small = expectPicture(loader.load(path("large.jpg"), QSize(50, 50)));
        QCOMPARE(small.image().size(), QSize(67, 50));
    }

    // Relative paths are the program's working directory's, not the process's.
    void relativePathsMeetAbsoluteOnes()
    {
        LoaderUnderTest under(dir_.path());
        ImageFileLoader& loader = under.loader;
        QVERIFY(QDir::currentPath() != dir_.path());
        loader.prefetch({QStringLiteral("halves.jpg")}, QSize(10, 10));
        const Picture picture = expectPicture(loader.load(path("halves.jpg"), QSize(10, 10)));
        const Picture relative = expectPicture(loader.load(QStringLiteral("halves.bmp")));
        QCOMPARE(picture.source(), QFileInfo(path("halves.jpg")).absoluteFilePath());
        QCOMPARE(picture.image().size(), QSize(15, 10));
        QCOMPARE(relative.source(), QFileInfo(path("halves.bmp")).absoluteFilePath());
        QCOMPARE(std::get<PictureLoadError>(loader.load(QStringLiteral("missing.jpg"))).path,
                 dir_.filePath(QStringLiteral("missing.jpg")));
    }

    void cancelledOrAbandonedPrefetchIsHarmless()
    {
        QStringList files;
        for (int copy = 0; copy < 12; ++copy)
            files << dir_.filePath(QStringLiteral("copy%1.jpg").arg(copy));
        {
            LoaderUnderTest under;
            ImageFileLoader& loader = under.loader;
            loader.prefetch(files, QSize(100, 100));
            loader.cancelPrefetch();
            for (const QString& file : files)
                QCOMPARE(expectPicture(loader.load(file, QSize(100, 100))).image().size(),
                         QSize(134, 100));
            loader.prefetch(files, QSize(100, 100));
        } // destroyed with work still queued
    }
};

QTEST_GUILESS_MAIN(PictureLoadingTest)
#include "picture_loading_test.moc"
