// The sheet renderer: what the screen shows of the sheet, pixel by pixel.

#include "quiet_services.h"

#include "app/program.h"
#include "forms/twips_scale.h"
#include "pictures/picture_store.h"
#include "session/windows/sheet_renderer.h"
#include "session/windows/sheet_window.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace tavro;

namespace {

// The members are built in the order they are declared: services first, then the program on them,
// then a reference to its sheet window.
struct Fixture
{
    QuietServices quiet;
    Program app{quiet.services};
    SheetWindow& sheet = app.sheetWindow();

    Fixture()
    {
        // At 15 twips a pixel the sheet is 200 × 100 pixels, the size render() takes by default;
        // the back is pure blue, 0x0000FF.
        sheet.Picture1.setGeometry(0, 120, 200 * 15, 100 * 15);
        sheet.Picture1.setBackColor(rgb(0, 0, 255));
        sheet.Labelx0.setVisible(false); // as start-up leaves the template caption
    }

    // A tile of one colour at a pixel box.
    ImageElement& tile(int index, QColor colour, QRect pixels)
    {
        // An 8 × 8 picture of one colour, stretched over whatever box the tile gets.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        return tile(index, Picture::fromImage(image, QStringLiteral("memory")), pixels);
    }

    ImageElement& tile(int index, const Picture& picture, QRect pixels)
    {
        // Pixel boxes become twips by multiplying by 15, matching the default TwipsScale used in
        // render().
        ImageElement& element = sheet.createTile(index);
        element.setPicture(picture);
        element.setGeometry(pixels.x() * 15, pixels.y() * 15, pixels.width() * 15,
                            pixels.height() * 15);
        element.setVisible(true);
        return element;
    }

    Label& caption(int index, QRect pixels, BackStyle style, Colour back)
    {
        Label& label = sheet.createCaption(index);
        // Auto size is turned off so the label keeps the box given; with an empty caption and no
        // border only its back is drawn.
        label.setAutoSize(false);
        label.setCaption(QString());
        label.setBorderStyle(BorderStyle::None);
        label.setBackStyle(style);
        label.setBackColor(back);
        label.setGeometry(pixels.x() * 15, pixels.y() * 15, pixels.width() * 15,
                          pixels.height() * 15);
        label.setVisible(true);
        return label;
    }

    QImage render(QRect pixels = QRect(0, 0, 200, 100)) const
    {
        // The image has the size of the requested rectangle, with its top-left pixel at that
        // rectangle's corner on the sheet.
        return renderSheetImage(sheet, pixels, TwipsScale{});
    }
};

// A sample photo as placement keeps it for a tile of `tileSize` pixels.
Picture samplePhoto(const QString& name, QSize tileSize)
{
    // Decoded at the covering size for the tile, while the Picture records the natural size and
    // the file name beside those pixels.
    QImageReader reader(QStringLiteral(TAVRO_SAMPLES "/") + name);
    const QSize natural = reader.size();
    reader.setScaledSize(coveringSize(natural, tileSize));
    return Picture::fromFile(reader.read(), natural, reader.fileName());
}

QRgb rgbAt(const QImage& image, int x, int y)
{
    // Alpha is masked off so colours compare as plain 0xRRGGBB.
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class SheetRendererTest : public QObject
{
    Q_OBJECT

private slots:
    void backAndTilesInStackingOrder()
    {
        Fixture f;
        f.tile(1, Qt::red, QRect(10, 10, 40, 30));
        f.tile(2, Qt::green, QRect(30, 20, 40, 30));
        QImage image = f.render();
        QCOMPARE(rgbAt(image, 5, 5), 0x0000FFu);   // the sheet's back
        QCOMPARE(rgbAt(image, 15, 15), 0xFF0000u); // tile 1 alone
        QCOMPARE(rgbAt(image, 40, 25), 0x00FF00u); // tile 2 created later, in front
        QCOMPARE(rgbAt(image, 49, 39), 0x00FF00u);
        QCOMPARE(rgbAt(image, 50, 40), 0x00FF00u); // tile 1 ends before its pixel 50

        // Imagex.at(1) is tile 1; bringing it to the front makes it win the overlap.
        f.sheet.Imagex.at(1).bringToFront();
        image = f.render();
        QCOMPARE(rgbAt(image, 40, 25), 0xFF0000u);
    }

    void hiddenElementsAndTemplatesAreNotShown()
    {
        Fixture f;
        // The tile exists but is hidden, so only the blue back shows at its place.
        f.tile(1, Qt::red, QRect(10, 10, 40, 30)).setVisible(false);
        const QImage image = f.render();
        QCOMPARE(rgbAt(image, 15, 15), 0x0000FFu);
    }

    void captionsOpaqueAndTransparent()
    {
        Fixture f;
        f.tile(1, Qt::red, QRect(0, 0, 100, 50));
        f.caption(1, QRect(10, 10, 20, 10), BackStyle::Opaque, rgb(255, 255, 0));
        f.caption(2, QRect(40, 10, 20, 10), BackStyle::Transparent, rgb(255, 255, 0));
        const QImage image = f.render();
        QCOMPARE(rgbAt(image, 15, 15), 0xFFFF00u); // opaque back over the tile
        QCOMPARE(rgbAt(image, 45, 15), 0xFF0000u); // the tile shows through
    }

    void borders()
    {
        Fixture f;
        // A box from 10 to 29 gets its black border on the outermost pixels, 10 and 29, with red
        // inside from 11.
        f.tile(1, Qt::red, QRect(10, 10, 20, 20)).setBorder(true);
        Label& label = f.caption(1, QRect(50, 10, 20, 10), BackStyle::Opaque, rgb(255, 255, 0));
        label.setBorderStyle(BorderStyle::Single);
        const QImage image = f.render();
        QCOMPARE(rgbAt(image, 10, 10), 0x000000u);
        QCOMPARE(rgbAt(image, 29, 29), 0x000000u);
        QCOMPARE(rgbAt(image, 11, 11), 0xFF0000u);
        QCOMPARE(rgbAt(image, 50, 15), 0x000000u);
        QCOMPARE(rgbAt(image, 69, 19), 0x000000u);
        QCOMPARE(rgbAt(image, 55, 15), 0xFFFF00u);
    }

    void captionTextInItsColourAndClippedToItsBox()
    {
        Fixture f;
        Label& label = f.caption(1, QRect(10, 10, 30, 12), BackStyle::Opaque, rgb(255, 255, 255));
        label.setForeColor(rgb(0, 0, 0));
        // Ten full-width W's are far wider than the 30-pixel box, so any text escaping the box
        // would show to its right.
        label.setCaption(QStringLiteral("ＷＷＷＷＷＷＷＷＷＷ"));
        const QImage image = f.render();
        int dark = 0;
        for (int y = 10; y < 22; ++y)
            for (int x = 10; x < 40; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY(dark > 0);
        for (int y = 0; y < 100; ++y) // nothing of the text outside the box
            for (int x = 40; x < 200; ++x)
                QCOMPARE(rgbAt(image, x, y), 0x0000FFu);
    }

    void partOfTheSheetAtTheDeviceOrigin()
    {
        Fixture f;
        f.tile(1, Qt::red, QRect(100, 50, 20, 20));
        // Sheet pixel (100, 50) becomes image pixel (5, 5), so the tile's corner lands there.
        const QImage image = f.render(QRect(95, 45, 10, 10));
        QCOMPARE(image.size(), QSize(10, 10));
        QCOMPARE(rgbAt(image, 4, 4), 0x0000FFu);
        QCOMPARE(rgbAt(image, 5, 5), 0xFF0000u);
    }

    void outsideTheSheetNothingIsShown()
    {
        Fixture f;
        // The sheet is 200 × 100 pixels, so image pixels from x 20 or y 20 onward fall outside it
        // and must stay fully transparent.
        f.tile(1, Qt::red, QRect(190, 90, 50, 50)); // sticks out of the sheet
        const QImage image = f.render(QRect(180, 80, 40, 40));
        QCOMPARE(qAlpha(image.pixel(15, 15)), 255);
        QCOMPARE(rgbAt(image, 15, 15), 0xFF0000u);
        QCOMPARE(qAlpha(image.pixel(25, 15)), 0); // right of the sheet: the tile is cut off
        QCOMPARE(qAlpha(image.pixel(15, 25)), 0);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
    }

    void runTimeDrawingOverTheBack()
    {
        Fixture f;
        QImage& drawing = f.sheet.Picture1.drawingForUpdate();
        // The run-time drawing matches the sheet's pixel size and is transparent except for one
        // green pixel.
        drawing = QImage(200, 100, QImage::Format_ARGB32_Premultiplied);
        drawing.fill(Qt::transparent);
        drawing.setPixel(3, 4, qRgb(0, 255, 0));
        f.tile(1, Qt::red, QRect(2, 2, 2, 2));
        const QImage image = f.render();
        QCOMPARE(rgbAt(image, 3, 4), 0x00FF00u);
        QCOMPARE(rgbAt(image, 3, 3), 0xFF0000u); // elements lie over the drawing
        QCOMPARE(rgbAt(image, 4, 4), 0x0000FFu);
    }

    // A tile shown larger than its own picture: painted from what is held at once, never
    // decoded while painting, and sharp once the rendition asked for has come.
    void largerTilesShowTheirRenditionOnceItComes()
    {
        QTemporaryDir folder;
        QImage blue(400, 300, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        const QString file = folder.filePath(QStringLiteral("photo.bmp"));
        QVERIFY(blue.save(file, "BMP"));
        QImage sheetSized(40, 30, QImage::Format_RGB32);
        sheetSized.fill(Qt::red); // not what the file holds: shows which one is drawn
        Fixture f;
        ImageElement& tile = f.tile(1, Qt::red, QRect(10, 10, 200, 150));
        // The picture holds a 40 × 30 red image for a 400 × 300 blue file, so red on screen means
        // the held pixels and blue means a fresh decode.
        tile.setPicture(Picture::fromFile(sheetSized, QSize(400, 300), file));
        f.sheet.Picture1.setGeometry(0, 120, 300 * 15, 200 * 15);

        // The first paint stretches the red held image and leaves exactly one request queued
        // rather than decoding on the spot.
        QCOMPARE(rgbAt(f.render(QRect(0, 0, 300, 200)), 100, 80), 0xFF0000u);
        QCOMPARE(f.app.pictureStore().pendingRequests(), 1);
        // Running the queued background work delivers the 200 × 150 rendition the tile asked for.
        f.quiet.background.runPending();
        QCOMPARE(rgbAt(f.render(QRect(0, 0, 300, 200)), 100, 80), 0x0000FFu);
        QCOMPARE(f.app.pictureStore().held().front().size, QSize(200, 150));
    }

    void twipsBoxesRoundToTouchingPixels()
    {
        Fixture f;
        ImageElement& left = f.tile(1, Qt::red, QRect());
        ImageElement& right = f.tile(2, Qt::green, QRect());
        left.setGeometry(22, 0, 100, 30);   // 1.47 .. 8.13 pixels
        right.setGeometry(122, 0, 100, 30); // touches it in twips
        // Each edge is rounded on its own: 1.47 to 1, 8.13 to 8, so the width is 7 and the height
        // 30 / 15 = 2; the right tile's left edge, 122 / 15 ≈ 8.13, rounds to the same 8, leaving
        // no gap or overlap.
        QCOMPARE(sheetPixelRect(left, TwipsScale{}), QRect(1, 0, 7, 2));
        QCOMPARE(sheetPixelRect(right, TwipsScale{}).left(), 8);
    }

    void photosFromCompactTilesLookAsFromDecodedOnes()
    {
        // Six samples laid out three to a row in two rows.
        const QStringList photos{"hills-sunset.jpg", "lake-reflection.jpg", "mosaic.jpg",
                                 "stripes.jpg",      "NIGHT-SKY.JPG",       "balloon.gif"};
        const QSize tileSize(160, 120);
        const QRect sheetPixels(0, 0, 3 * 170, 2 * 130);
        Fixture decoded;
        Fixture compact;
        for (Fixture* f : {&decoded, &compact})
            f->sheet.Picture1.setGeometry(0, 120, sheetPixels.width() * 15,
                                          sheetPixels.height() * 15);
        for (int i = 0; i < photos.size(); ++i) {
            const Picture photo = samplePhoto(photos[i], tileSize);
            const Picture kept = photo.compacted();
            QVERIFY2(!kept.compact().isNull(), qPrintable(photos[i]));
            // Boxes of 160 × 120 pixels on a 170 × 130 pitch, 5 pixels in from each cell's corner.
            const QRect box(5 + (i % 3) * 170, 5 + (i / 3) * 130, 160, 120);
            decoded.tile(i + 1, photo, box);
            compact.tile(i + 1, kept, box);
        }

        // A capture draws every tile, none still on its way.
        const QImage expected = decoded.render(sheetPixels).convertToFormat(QImage::Format_RGB32);
        const QImage shown = compact.render(sheetPixels).convertToFormat(QImage::Format_RGB32);
        // No tile may still be waiting when the compact fixture is captured.
        QCOMPARE(compact.app.pictureStore().pendingTiles(), 0);
        // Compressed photos stay within a few levels on average (3.7 here, where the most
        // a channel of a pixel is off is counted); only a sharp edge moves further.
        qint64 difference = 0;
        qint64 farOff = 0;
        for (int y = 0; y < expected.height(); ++y) {
            const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            const auto* got = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x) {
                // Per pixel, only the largest difference over the three channels counts.
                const int most = std::max({std::abs(qRed(want[x]) - qRed(got[x])),
                                           std::abs(qGreen(want[x]) - qGreen(got[x])),
                                           std::abs(qBlue(want[x]) - qBlue(got[x]))});
                difference += most;
                farOff += most > 48;
            }
        }
        const qint64 pixels = qint64(expected.width()) * expected.height();
        // The mean of those differences must stay below 5 levels.
        QVERIFY2(difference < 5 * pixels, qPrintable(QString::number(double(difference) / pixels)));
        // Fewer than one pixel in 200 may be off by more than 48.
        QVERIFY2(farOff * 200 < pixels, qPrintable(QString::number(farOff)));
        // The picture with transparency comes back exactly.
        const QRect last(5 + 2 * 170, 5 + 130, 160, 120);
        // Box index 5 is the GIF, at column 2 of row 1, and must match pixel for pixel.
        QCOMPARE(shown.copy(last), expected.copy(last));
    }
};

QTEST_MAIN(SheetRendererTest)
#include "sheet_renderer_test.moc"
