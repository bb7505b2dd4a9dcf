/*
 * Unit tests for the picture value helpers in base/picture.h. They check how a display size is
 * grown to cover a box, which pixel format `compactImage` picks, and how `Picture` objects built
 * from memory or from a file report natural size, source, resolution and emptiness. They also
 * check when `compacted` swaps pixels for encoded bytes. Most rows build their inputs with the
 * `filled` helper and compare the results with `QCOMPARE`, so each row stands on its own.
 */
#include "base/picture.h"

#include <QTest>

using namespace tavro;

namespace {

// Makes a solid image of one colour; the format defaults to RGB32, which has no alpha, so callers
// pass ARGB32 when transparency matters.
QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

} // namespace

class PictureValueTest : public QObject
{
    Q_OBJECT

private slots:
    void coveringSize_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QSize>("expected");
        // Example: scale by height gives 100/300, width 400 × 100/300 = 133.3, rounded up to 134
        // so the box stays covered.
        QTest::newRow("height sets the scale, width rounds up")
            << QSize(400, 300) << QSize(100, 100) << QSize(134, 100);
        QTest::newRow("width sets the scale")
            << QSize(400, 300) << QSize(200, 50) << QSize(200, 150);
        QTest::newRow("portrait") << QSize(300, 400) << QSize(100, 100) << QSize(100, 134);
        QTest::newRow("exact aspect") << QSize(400, 300) << QSize(200, 150) << QSize(200, 150);
        // Display sizes past the natural size on either side give back the natural size, never an
        // enlargement.
        QTest::newRow("larger than natural")
            << QSize(400, 300) << QSize(800, 600) << QSize(400, 300);
        QTest::newRow("one side beyond natural")
            << QSize(400, 300) << QSize(500, 10) << QSize(400, 300);
        // Invalid or zero display sizes also give the natural size unchanged.
        QTest::newRow("invalid size") << QSize(400, 300) << QSize() << QSize(400, 300);
        QTest::newRow("zero size") << QSize(400, 300) << QSize(0, 0) << QSize(400, 300);
        // A side that is negative or zero is left free: width 100 alone scales 400×300 by a
        // quarter to 100×75, and height 60 alone gives 80×60.
        QTest::newRow("width only") << QSize(400, 300) << QSize(100, -1) << QSize(100, 75);
        QTest::newRow("height only") << QSize(400, 300) << QSize(0, 60) << QSize(80, 60);
        // Example: height 1 of 3 scales width 1000 to 333.3, rounded up to 334; in the next row
        // 3000×2 to height 1 gives 1500.
        QTest::newRow("thin strip") << QSize(1000, 3) << QSize(10, 1) << QSize(334, 1);
        QTest::newRow("very wide") << QSize(3000, 2) << QSize(1, 1) << QSize(1500, 1);
    }

    void coveringSize()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, display);
        QFETCH(QSize, expected);
        const QSize covering = tavro::coveringSize(natural, display);
        QCOMPARE(covering, expected);
        // Each side must reach the display side, capped by the natural side; for invalid sizes the
        // minimum is negative, so the check passes trivially.
        QVERIFY(covering.width() >= qMin(display.width(), natural.width()));
        QVERIFY(covering.height() >= qMin(display.height(), natural.height()));
    }

    void compactImage_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QImage::Format>("expected");
        QImage oneTranslucent = filled(QSize(8, 8), Qt::red, QImage::Format_ARGB32);
        // One transparent pixel is enough to make the image keep an alpha format.
        oneTranslucent.setPixel(7, 7, qRgba(0, 0, 0, 0));
        QTest::newRow("rgb32") << filled(QSize(8, 8), Qt::red) << QImage::Format_RGB888;
        QTest::newRow("argb32 all opaque")
            << filled(QSize(8, 8), Qt::red, QImage::Format_ARGB32) << QImage::Format_RGB888;
        QTest::newRow("argb32 one transparent pixel")
            << oneTranslucent << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("grayscale")
            << filled(QSize(8, 8), Qt::gray, QImage::Format_Grayscale8) << QImage::Format_RGB888;
        QTest::newRow("indexed")
            << filled(QSize(8, 8), Qt::red).convertToFormat(QImage::Format_Indexed8)
            << QImage::Format_RGB888;
    }

    void compactImage()
    {
        QFETCH(QImage, image);
        QFETCH(QImage::Format, expected);
        const QImage compact = tavro::compactImage(image);
        QCOMPARE(compact.format(), expected);
        QCOMPARE(compact.size(), image.size());
        // Pixel (7,7) is the transparent one in one row, so this checks that alpha survives the
        // conversion.
        QCOMPARE(compact.pixel(7, 7), image.pixel(7, 7));
        QCOMPARE(compact.pixel(0, 0), image.pixel(0, 0));
    }

    void fromImageKeepsTheWholeImageAndSource()
    {
        const QImage image = filled(QSize(40, 30), Qt::blue);
        const Picture picture = Picture::fromImage(image, QStringLiteral("clipboard"));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.naturalSize(), QSize(40, 30));
        QCOMPARE(picture.source(), QStringLiteral("clipboard"));
        // The ratio is height over width: 30 / 40 = 0.75.
        QCOMPARE(picture.aspectRatio(), 0.75);
        QVERIFY(picture.isFullResolution());
        QVERIFY(!picture.comesFromFile());
        QCOMPARE(picture.image().format(), QImage::Format_RGB888);
        QCOMPARE(picture.image().pixel(5, 5), qRgb(0, 0, 255));

        const Picture copy = picture;
        QVERIFY(copy == picture);
        // Two pictures built separately from the same image are not equal, while a copy is, so
        // equality does not follow pixel content.
        QVERIFY(!(Picture::fromImage(image, QStringLiteral("clipboard")) == picture));
    }

    void fromFileKeepsOnlyTheDecodedImage()
    {
        // The decoded image is a quarter of the 400×300 natural size, so the picture is not full
        // resolution.
        const Picture picture = Picture::fromFile(filled(QSize(100, 75), Qt::red), QSize(400, 300),
                                                  QStringLiteral("/photos/a.jpg"));
        QCOMPARE(picture.naturalSize(), QSize(400, 300));
        QCOMPARE(picture.image().size(), QSize(100, 75));
        QVERIFY(!picture.isFullResolution());
        QVERIFY(picture.comesFromFile());
        const Picture whole = Picture::fromFile(filled(QSize(40, 30), Qt::red), QSize(40, 30),
                                                QStringLiteral("/photos/small.gif"));
        QVERIFY(whole.isFullResolution());
    }

    void emptyPictures()
    {
        const Picture empty;
        QVERIFY(empty.isNull());
        QCOMPARE(empty.naturalSize(), QSize());
        QCOMPARE(empty.aspectRatio(), 0.0);
        QVERIFY(empty.image().isNull());
        // An empty picture counts as not full resolution, even though its image size and natural
        // size are both empty.
        QVERIFY(!empty.isFullResolution());
        QVERIFY(Picture::fromImage(QImage(), QStringLiteral("album")).isNull());
        QVERIFY(Picture::fromFile(QImage(), QSize(10, 10), QStringLiteral("x")).isNull());
        // Pixels without a valid natural size still give a null picture.
        QVERIFY(
            Picture::fromFile(filled(QSize(4, 4), Qt::red), QSize(), QStringLiteral("x")).isNull());
    }

    // Only a tile's picture smaller than its file is kept compressed: one at its natural
    // size is what exports take whole, and a picture made in memory is all there is.
    void compactedKeepsWhatItMust()
    {
        // A gradient rather than a flat fill, so lossy encoding leaves a small, measurable error:
        // red equals x.
        QImage gradient(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < gradient.height(); ++y)
            for (int x = 0; x < gradient.width(); ++x)
                gradient.setPixel(x, y, qRgb(x, y, (x + y) / 2));
        const QString source = QStringLiteral("/photos/a.jpg");

        // Natural size is ten times the image, so this tile is the case `compacted` turns into
        // encoded bytes.
        const Picture tile = Picture::fromFile(gradient, QSize(2000, 1500), source);
        const Picture kept = tile.compacted();
        QVERIFY(!kept.compact().isNull());
        QVERIFY(kept.compact().bytes().startsWith("\xFF\xD8\xFF")); // a photo: JPEG
        QCOMPARE(kept.imageSize(), QSize(200, 150));
        QCOMPARE(kept.naturalSize(), QSize(2000, 1500));
        // Compacting keeps the rendition key, so lookups keyed on it still match.
        QCOMPARE(kept.renditionKey(), tile.renditionKey());
        QCOMPARE(kept.image().size(), QSize(200, 150));
        // At x = 120 red should be near 120; a tolerance of 4 allows for JPEG loss.
        QVERIFY(qAbs(kept.image().pixelColor(120, 90).red() - 120) <= 4);
        // Compacting an already compacted picture returns an equal picture.
        QVERIFY(kept.compacted() == kept);

        const Picture whole = Picture::fromFile(gradient, gradient.size(), source);
        QVERIFY(whole.compacted() == whole);
        const Picture inMemory = Picture::fromImage(gradient, QStringLiteral("clipboard"));
        QVERIFY(inMemory.compacted() == inMemory);

        // Small pictures come back exactly (PNG); bytes that do not decode give nothing.
        const QImage icon = gradient.copy(0, 0, 64, 48);
        const CompactImage small = CompactImage::encode(icon);
        QCOMPARE(small.decode(), tavro::compactImage(icon));
        // Cut to its first 40 bytes, the encoding no longer decodes and yields a null image.
        QVERIFY(CompactImage::fromEncoded(small.bytes().left(40), icon.size()).decode().isNull());
    }
};

QTEST_GUILESS_MAIN(PictureValueTest)
#include "picture_value_test.moc"
