// Writes the sample pictures, the built-in pictures and the picture test fixtures
// into a Tavro source tree. Usage: samplegen <source tree root>
#include "builtin_pictures.h"
#include "colour_chart.h"
#include "exif_orientation.h"
#include "gif_writer.h"
#include "ico_writer.h"
#include "scenes.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

// Converting to RGB32 drops any alpha channel before encoding at quality 85.
bool saveJpeg(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(85);
    writer.setOptimizedWrite(true);
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

bool saveAs(const QImage& image, const QString& path, const char* format)
{
    return QImageWriter(path, format).write(image);
}

bool writeSamples(const QDir& samples)
{
    bool ok = true;
    const auto jpeg = [&](const QString& name, const QImage& image) {
        // The save runs before the && so every picture is still attempted after an earlier
        // failure.
        ok = saveJpeg(image, samples.filePath(name)) && ok;
    };
    jpeg("hills-sunset.jpg", drawHillsAtSunset(QSize(1600, 1200)));
    jpeg("mountain-panorama.jpg", drawMountainPanorama(QSize(2400, 1000)));
    jpeg("lake-reflection.jpg", drawLakeReflection(QSize(1280, 960)));
    jpeg("NIGHT-SKY.JPG", drawNightSky(QSize(1600, 1067)));
    jpeg("lighthouse.jpg", drawLighthouse(QSize(1200, 1600)));
    jpeg("circles.jpg", drawOverlappingCircles(QSize(1000, 1000)));
    jpeg("stripes.jpg", drawDiagonalStripes(QSize(640, 480)));
    jpeg("mosaic.jpg", drawMosaicTiles(QSize(800, 1200)));
    // Stored sideways with an orientation tag, like a camera held upright.
    QTransform turnBack;
    // The stored pixels are a quarter turn anticlockwise, 1200 x 900, and orientation 6 tells
    // readers to turn them a quarter turn clockwise to show the 900 x 1200 picture upright.
    turnBack.rotate(-90);
    ok = writeJpegWithOrientation(drawLighthouse(QSize(900, 1200)).transformed(turnBack), 6,
                                  samples.filePath("lighthouse-camera.jpg")) &&
         ok;
    ok = saveAs(drawBubbles(QSize(320, 240)), samples.filePath("bubbles.bmp"), "bmp") && ok;
    ok = saveAs(drawWaveBands(QSize(256, 256)), samples.filePath("waves.bmp"), "bmp") && ok;
    // One icon file holding a 64 and a 32 pixel image.
    ok = writeIco({drawFlowerIcon(64), drawFlowerIcon(32)}, samples.filePath("flower.ico")) && ok;
    ok = writeGif(drawBalloon(QSize(320, 240)), samples.filePath("balloon.gif")) && ok;
    ok = writeGif(drawRainbowArcs(QSize(400, 300)), samples.filePath("rainbow.gif")) && ok;
    return ok;
}

bool writeBuiltinPictures(const QDir& resources)
{
    // Here && short-circuits, so the chart is not written if the preview fails.
    return saveAs(drawBuiltinPreview(QSize(178, 133)), resources.filePath("builtin-preview.png"),
                  "png") &&
           saveAs(tavro::drawColourChart(QSize(395, 66)), resources.filePath("colour-chart.png"),
                  "png");
}

// Tiny pictures for the loading tests, in the formats Qt cannot write itself.
bool writeTestFixtures(const QDir& fixtures)
{
    // Left half red, right half blue, top-right corner transparent: shows orientation
    // and transparency after a round trip.
    QImage halves(24, 16, QImage::Format_ARGB32);
    // The whole image starts red; columns 12 to 23 become blue, except columns 20 to 23 in rows 0
    // to 3, which become fully transparent.
    halves.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 16; ++y) {
        for (int x = 12; x < 24; ++x)
            halves.setPixel(x, y, y < 4 && x >= 20 ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 255));
    }
    // The same picture with the corner painted blue and no alpha, so writeGif takes its path
    // without transparency.
    QImage opaqueHalves = halves.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 20; x < 24; ++x)
            opaqueHalves.setPixel(x, y, qRgb(0, 0, 255));
    }
    return writeGif(halves, fixtures.filePath("halves-transparent.gif")) &&
           writeGif(opaqueHalves, fixtures.filePath("halves.gif")) &&
           writeIco({drawFlowerIcon(16), drawFlowerIcon(48), drawFlowerIcon(32)},
                    fixtures.filePath("three-sizes.ico"));
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, since the platform plugin is chosen when it is
    // constructed; this lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: samplegen <source tree root>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QDir samples(root.filePath("samples"));
    const QDir resources(root.filePath("src/core/resources"));
    const QDir fixtures(root.filePath("tests/data/pictures"));
    // Each missing directory is created with its parents; any failure stops the tool before
    // anything is written.
    for (const QDir& dir : {samples, resources, fixtures}) {
        if (!dir.exists() && !QDir().mkpath(dir.path())) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
            return 1;
        }
    }
    // The three groups run in order and stop at the first one that fails, leaving the later
    // directories unwritten.
    const bool ok =
        writeSamples(samples) && writeBuiltinPictures(resources) && writeTestFixtures(fixtures);
    if (!ok)
        std::fprintf(stderr, "could not write every picture\n");
    return ok ? 0 : 1;
}
