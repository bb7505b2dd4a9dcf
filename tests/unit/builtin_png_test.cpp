/*
 * Checks the program's own PNG reader against the toolkit's. The shipped resources, and generated
 * images whose mix of noisy and smooth rows leads the writer to use several row filters, must give
 * the same pixels, dots per metre and colour space from both readers. Inputs outside what the
 * reader takes (an indexed palette, 16 bits a channel, a cut file, something else, nothing) must
 * give a null image. The sizes of the built-in preview and colour chart are pinned, and the chart
 * drawn afresh at its own size must equal the built-in one.
 */
#include "pictures/builtin_pictures.h"
#include "pictures/builtin_png.h"
#include "pictures/colour_chart.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace tavro;

namespace {

// Encodes into memory through a QBuffer, so fixtures need no files on disk.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Noise beside smooth areas, so that the writer picks several row filters.
QImage varied(QSize size, QImage::Format format)
{
    QImage image(size, format);
    // The fixed seed makes the noise, and so every generated file, the same on each run.
    QRandomGenerator random(7);
    // Every third row is noise and the rest are smooth gradients. For RGB32 the top byte is forced
    // to 0xff so the noise stays opaque; for ARGB32 the gradient alpha of 128 + x % 128 gives
    // translucent pixels.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           y % 3 == 0 ? random.generate() |
                                            (format == QImage::Format_RGB32 ? 0xff000000 : 0)
                                      : qRgba(x * 5, y * 3, (x + y) % 256, 128 + x % 128));
    return image;
}

} // namespace

class BuiltInPngTest : public QObject
{
    Q_OBJECT

private slots:
    // What the program's own reader gives is what the toolkit's PNG reader gives.
    void readsAsTheToolkitDoes_data()
    {
        QTest::addColumn<QByteArray>("file");
        auto resource = [](const QString& name) {
            QFile file(name);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        };
        QTest::newRow("built-in preview")
            << resource(QStringLiteral(":/tavro/builtin-preview.png"));
        QTest::newRow("colour chart") << resource(QStringLiteral(":/tavro/colour-chart.png"));
        QTest::newRow("opaque, every filter") << pngOf(varied(QSize(61, 40), QImage::Format_RGB32));
        QTest::newRow("translucent, every filter")
            << pngOf(varied(QSize(37, 29), QImage::Format_ARGB32));
        QTest::newRow("one pixel") << pngOf(varied(QSize(1, 1), QImage::Format_ARGB32));
    }

    void readsAsTheToolkitDoes()
    {
        QFETCH(QByteArray, file);
        const QImage ours = readBuiltInPng(file);
        const QImage theirs = QImage::fromData(file, "PNG");
        QVERIFY(!theirs.isNull());
        QVERIFY(!ours.isNull());
        // The two readers may hand back different QImage formats for the same file, so ours is
        // converted to theirs before the pixels are compared.
        QCOMPARE(ours.convertToFormat(theirs.format()), theirs);
        QCOMPARE(ours.dotsPerMeterX(), theirs.dotsPerMeterX());
        QCOMPARE(ours.dotsPerMeterY(), theirs.dotsPerMeterY());
        QCOMPARE(ours.colorSpace(), theirs.colorSpace());
    }

    // Kinds the built-in pictures never are give nothing rather than wrong pixels.
    void refusesWhatItDoesNotRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        // An 8-bit indexed image with a two-colour table, filled with index 1, stands for a
        // palette PNG.
        QImage palette(8, 8, QImage::Format_Indexed8);
        palette.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
        palette.fill(1);
        const QByteArray whole = pngOf(varied(QSize(20, 20), QImage::Format_RGB32));
        QTest::newRow("palette") << pngOf(palette);
        QTest::newRow("16 bits a channel") << pngOf(
            varied(QSize(8, 8), QImage::Format_ARGB32).convertToFormat(QImage::Format_RGBA64));
        // Losing the last 30 bytes removes the file's closing chunks and the end of its data.
        QTest::newRow("cut short") << whole.left(whole.size() - 30);
        QTest::newRow("not a PNG") << QByteArray("BM not a png at all");
        QTest::newRow("empty") << QByteArray();
    }

    void refusesWhatItDoesNotRead()
    {
        QFETCH(QByteArray, file);
        QVERIFY(readBuiltInPng(file).isNull());
    }

    void builtInPicturesAreThere()
    {
        QCOMPARE(builtInPreview().image().size(), QSize(178, 133));
        QCOMPARE(colourChartImage().size(), QSize(395, 66));
    }

    // The chart drawn afresh for a scaled screen is the built-in one at its natural
    // size, so that what is picked is what is shown.
    void theChartDrawnAtItsSizeIsTheBuiltInOne()
    {
        // Both sides are converted to RGB32 so that only the pixels, not the formats, decide the
        // comparison.
        const QImage builtIn = colourChartImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawColourChart(builtIn.size()).convertToFormat(QImage::Format_RGB32), builtIn);
    }
};

QTEST_GUILESS_MAIN(BuiltInPngTest)
#include "builtin_png_test.moc"
