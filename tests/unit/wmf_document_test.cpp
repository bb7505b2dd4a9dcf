// Rendering of our WMF fixtures (tools/make_wmf_fixtures says what each one draws):
// natural sizes, colours at known points, and placement into the target.
#include "codecs/wmf/wmf_document.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

using tavro::wmf::WmfDocument;

namespace {

// TAVRO_TEST_DATA is joined in front of /wmf/ as a string literal. A file that cannot be opened
// yields an empty array, which load then hands to parse like any other bytes.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(TAVRO_TEST_DATA "/wmf/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Logs the fixture name with the parser's error before returning an empty optional, so a failing
// QVERIFY(document) shows why.
std::optional<WmfDocument> load(const QString& name)
{
    QString error;
    auto document = WmfDocument::parse(fixture(name), &error);
    if (!document)
        qWarning() << name << error;
    return document;
}

// Close enough to ignore antialiasing of a neighbouring edge.
bool near(QRgb actual, const QColor& expected)
{
    // The tolerance is 48 on each of red, green and blue, and alpha is not compared, so pure red
    // 255 still matches down to 207.
    const int tolerance = 48;
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

QString describe(QRgb colour)
{
    // QColor::name gives #rrggbb, so failure messages show colours without alpha.
    return QColor(colour).name();
}

const QColor Red(255, 0, 0);
// Green is 0, 160, 0 rather than full green, so near accepts green channels from 112 to 208.
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Magenta(255, 0, 255);

} // namespace

class WmfDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void naturalSize_data();
    void naturalSize();
    void pixels_data();
    void pixels();
    void styledLinesAndHatchesShowTheBackgroundColour();
    void drawsOnlyInsideTheTarget();
    void followsThePainterTransform();
    void copiesDrawTheSame();
};

void WmfDocumentTest::naturalSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Placeable: box / units per inch * 96.
    QTest::newRow("placeable 4 x 2 in") << "placeable_viewport.wmf" << QSize(384, 192);
    // When the units per inch are 96, the box is already in pixels.
    QTest::newRow("placeable at 96 dpi") << "placeable_isotropic.wmf" << QSize(200, 100);
    // Plain with a window: its extent, also when it counts y upwards.
    QTest::newRow("window") << "shapes.wmf" << QSize(400, 300);
    // A negative window height still gives a positive 100 x 100.
    QTest::newRow("window y up") << "window_y_up.wmf" << QSize(100, 100);
    // Plain without a window: what is drawn, at 96 dpi in the fixed map modes.
    QTest::newRow("text mode, drawing") << "mapmode_text.wmf" << QSize(192, 192);
    QTest::newRow("lometric, drawing") << "mapmode_lometric.wmf" << QSize(192, 192);
    QTest::newRow("twips, drawing") << "mapmode_twips.wmf" << QSize(192, 192);
}

void WmfDocumentTest::naturalSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const auto document = load(name);
    QVERIFY(document);
    QCOMPARE(document->naturalSize(), size);
}

void WmfDocumentTest::pixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size"); // empty: the natural size
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    // size defaults to QSize(), which is empty, so pixels() renders those rows at the natural
    // size.
    auto row = [](const char* label, const char* name, QPoint point, const QColor& colour,
                  QSize size = QSize()) {
        QTest::newRow(label) << QString::fromLatin1(name) << size << point << colour;
    };

    row("rectangle filled", "shapes.wmf", {100, 70}, Red);
    row("rectangle pen", "shapes.wmf", {20, 70}, Black);
    row("ellipse filled", "shapes.wmf", {300, 80}, Blue);
    row("ellipse pen", "shapes.wmf", {379, 80}, Green);
    row("ellipse corner stays empty", "shapes.wmf", {225, 25}, White);
    row("round rect filled", "shapes.wmf", {110, 220}, Yellow);
    row("round rect straight edge", "shapes.wmf", {33, 220}, Yellow);
    row("round rect rounded corner", "shapes.wmf", {33, 163}, White);
    row("set pixel", "shapes.wmf", {395, 295}, Magenta);
    // Rendering 400 x 300 at 800 x 600 doubles every coordinate. The ellipse point (300, 80) moves
    // to (600, 160) and the empty corner (225, 25) to (450, 50).
    row("stretched 2x: ellipse", "shapes.wmf", {600, 160}, Blue, QSize(800, 600));
    row("stretched 2x: corner", "shapes.wmf", {450, 50}, White, QSize(800, 600));
    // 800 x 300 stretches only across: x doubles and y stays, so the ellipse point becomes (600,
    // 80).
    row("stretched wide: ellipse", "shapes.wmf", {600, 80}, Blue, QSize(800, 300));
    row("stretched wide: rectangle", "shapes.wmf", {80, 30}, Red, QSize(800, 300));

    // The 384-wide target splits at x = 192: the point at 96 lies left of it, and those at 240 and
    // 336 lie right of it.
    row("viewport: left half empty", "placeable_viewport.wmf", {96, 96}, White);
    row("viewport: window quarter", "placeable_viewport.wmf", {240, 48}, Red);
    row("viewport: window rest", "placeable_viewport.wmf", {336, 144}, Blue);
    row("isotropic keeps square", "placeable_isotropic.wmf", {50, 50}, Red);
    row("isotropic right half empty", "placeable_isotropic.wmf", {150, 50}, White);
    row("scaled window extent", "window_scaled_offset.wmf", {50, 50}, Red);
    row("offset window origin", "window_scaled_offset.wmf", {150, 150}, Blue);
    row("offset: top right empty", "window_scaled_offset.wmf", {150, 50}, White);
    row("negative window extent: bottom", "window_y_up.wmf", {25, 75}, Red);
    row("negative window extent: top", "window_y_up.wmf", {25, 25}, White);

    // Each map mode gets three rows at its natural size. Two sit at the centres of the first and
    // second inch along the diagonal, and one off the diagonal must stay white.
    for (const char* mode : {"text", "lometric", "himetric", "loenglish", "hienglish", "twips"}) {
        const QByteArray name = QByteArray("mapmode_") + mode + ".wmf";
        QTest::newRow(QByteArray(mode).append(": first inch").constData())
            << QString::fromLatin1(name) << QSize() << QPoint(48, 48) << Red;
        QTest::newRow(QByteArray(mode).append(": second inch").constData())
            << QString::fromLatin1(name) << QSize() << QPoint(144, 144) << Blue;
        QTest::newRow(QByteArray(mode).append(": off the diagonal").constData())
            << QString::fromLatin1(name) << QSize() << QPoint(144, 48) << White;
    }

    // In each 50-pixel block, 12 and 37 lie in opposite halves, so a bitmap drawn upside down or
    // mirrored swaps the expected colours.
    row("24-bit bottom-up: top left", "bitmaps.wmf", {12, 12}, Red);
    row("24-bit bottom-up: top right", "bitmaps.wmf", {37, 12}, Green);
    row("24-bit bottom-up: bottom left", "bitmaps.wmf", {12, 37}, Blue);
    row("24-bit bottom-up: bottom right", "bitmaps.wmf", {37, 37}, Yellow);
    row("8-bit top-down: top left", "bitmaps.wmf", {62, 12}, Red);
    row("8-bit top-down: top right", "bitmaps.wmf", {87, 12}, Green);
    row("8-bit top-down: bottom left", "bitmaps.wmf", {62, 37}, Blue);
    row("4-bit blit: top left", "bitmaps.wmf", {112, 12}, Red);
    row("4-bit blit: bottom right", "bitmaps.wmf", {137, 37}, Yellow);
    row("32-bit top-down blit: top right", "bitmaps.wmf", {187, 12}, Green);
    row("32-bit top-down blit: bottom left", "bitmaps.wmf", {162, 37}, Blue);
    // Unstretched, one bit is one pixel: the bitmap at (0, 60) ends at (7, 67), and (9, 60) lies
    // past it.
    row("1-bit unstretched: first", "bitmaps.wmf", {0, 60}, Black);
    row("1-bit unstretched: second", "bitmaps.wmf", {1, 60}, White);
    row("1-bit unstretched: next row", "bitmaps.wmf", {0, 61}, White);
    row("1-bit unstretched: last", "bitmaps.wmf", {7, 67}, Black);
    row("1-bit unstretched: beyond", "bitmaps.wmf", {9, 60}, White);

    // These rows follow the pen through a restore by relative index -1 and one by absolute index
    // 1.
    row("pen of the saved state", "saved_states.wmf", {100, 20}, Blue);
    row("RestoreDC(-1) brings the pen back", "saved_states.wmf", {100, 50}, Red);
    row("RestoreDC(1) brings pen and window back", "saved_states.wmf", {100, 80}, Red);

    // The left shape, filled by alternate filling, leaves its centre white; the right one, filled
    // by winding, stays blue there.
    row("alternate fill: hole", "poly_polygons.wmf", {50, 50}, White);
    row("alternate fill: ring", "poly_polygons.wmf", {10, 10}, Blue);
    row("winding fill: no hole", "poly_polygons.wmf", {170, 50}, Blue);

    // Both arc fixtures must give the same pixels, so counting window y upwards must not change
    // which way an arc, pie or chord runs on screen.
    for (const char* name : {"arcs.wmf", "arcs_y_up.wmf"}) {
        auto arcRow = [&](const char* label, QPoint point, const QColor& colour) {
            QTest::newRow(QByteArray(name).append(": ").append(label).constData())
                << QString::fromLatin1(name) << QSize() << point << colour;
        };
        arcRow("arc on its quarter", {95, 25}, Red);
        arcRow("arc not the other way", {25, 95}, White);
        arcRow("arc not filled", {60, 60}, White);
        arcRow("pie quarter filled", {185, 45}, Blue);
        arcRow("pie rest empty", {155, 75}, White);
        arcRow("pie not the long way", {155, 45}, White);
        arcRow("chord segment filled", {312, 28}, Blue);
        arcRow("chord centre empty", {280, 60}, White);
    }

    row("clip: inside", "clipping.wmf", {50, 50}, Red);
    row("clip: excluded", "clipping.wmf", {100, 50}, White);
    row("clip: outside", "clipping.wmf", {10, 50}, White);
    row("clip: restored with the state", "clipping.wmf", {100, 5}, Blue);

    row("object: freed slot reused", "object_table.wmf", {50, 50}, Yellow);
    row("object: index off the table", "object_table.wmf", {150, 50}, Yellow);
    row("object: deleted while selected", "object_table.wmf", {250, 50}, Blue);

    row("pattern blit", "raster_ops.wmf", {25, 25}, Green);
    row("R2_NOT inverts", "raster_ops.wmf", {75, 25}, QColor(0, 255, 255));
    row("R2_NOP draws nothing", "raster_ops.wmf", {125, 25}, White);
    row("old stretch record: top", "raster_ops.wmf", {175, 12}, Red);
    row("old stretch record: bottom", "raster_ops.wmf", {175, 37}, Blue);
    row("destination inverted", "raster_ops.wmf", {225, 25}, Black);

    // (10, 10) red, (11, 10) white and (11, 11) red show the pattern alternating pixel by pixel
    // rather than being smoothed.
    row("pattern brush: first tile pixel", "pattern_regions.wmf", {10, 10}, Red);
    row("pattern brush: next pixel", "pattern_regions.wmf", {11, 10}, White);
    row("pattern brush: next row", "pattern_regions.wmf", {11, 11}, Red);
    row("fill region: first", "pattern_regions.wmf", {125, 25}, Blue);
    row("fill region: second", "pattern_regions.wmf", {175, 75}, Blue);
    row("fill region: between", "pattern_regions.wmf", {125, 75}, White);
    row("clip region: inside", "pattern_regions.wmf", {275, 75}, Red);
    row("clip region: outside", "pattern_regions.wmf", {250, 50}, White);
}

void WmfDocumentTest::pixels()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    const auto document = load(name);
    QVERIFY(document);
    const QImage image = document->toImage(size.isEmpty() ? document->naturalSize() : size);
    const QRgb actual = image.pixel(point);
    // The message gives the colour found, the point and the colour wanted, so a failure needs no
    // image dump.
    QVERIFY2(near(actual, colour), qPrintable(QStringLiteral("%1 at (%2, %3), expected %4")
                                                  .arg(describe(actual))
                                                  .arg(point.x())
                                                  .arg(point.y())
                                                  .arg(colour.name())));
}

void WmfDocumentTest::styledLinesAndHatchesShowTheBackgroundColour()
{
    // Opaque background mode, cyan background: the cross hatch and the gaps of the
    // dashed line show cyan between black.
    const auto document = load(QStringLiteral("shapes.wmf"));
    QVERIFY(document);
    const QImage image = document->toImage(document->naturalSize());
    // Antialiasing blends the one-pixel line into two rows: look for dark and cyan-ish.
    auto shows = [&](const QRect& area, auto matches) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (matches(image.pixel(x, y)))
                    return true;
        return false;
    };
    // Thresholds rather than exact colours, since antialiasing blends black and cyan at the edges.
    auto dark = [](QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; };
    auto cyan = [](QRgb c) { return qRed(c) < 100 && qGreen(c) > 150 && qBlue(c) > 150; };
    const QRect hatch(280, 200, 16, 16);
    QVERIFY(shows(hatch, dark));
    QVERIFY(shows(hatch, cyan));
    // Two rows, 149 and 150, because the blended line spreads over both.
    const QRect dashes(100, 149, 60, 2);
    QVERIFY(shows(dashes, dark));
    QVERIFY(shows(dashes, cyan));
}

void WmfDocumentTest::drawsOnlyInsideTheTarget()
{
    // The fixture draws far beyond its window; nothing of it may leave the target.
    const auto document = load(QStringLiteral("overdraw.wmf"));
    QVERIFY(document);
    // Filled white, so anything drawn outside the target shows as non-white.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter is scoped so that it ends painting before the pixels are read.
        QPainter painter(&image);
        document->render(painter, QRectF(50, 50, 100, 100));
    }
    // 52 and 147 lie just inside the target's 50 to 150. The outside points sit one or two pixels
    // past each edge, plus one far corner.
    QVERIFY(near(image.pixel(52, 52), Green));
    QVERIFY(near(image.pixel(147, 147), Green));
    for (const QPoint outside :
         {QPoint(48, 100), QPoint(151, 100), QPoint(100, 48), QPoint(100, 151), QPoint(10, 10)})
        QVERIFY2(near(image.pixel(outside), White),
                 qPrintable(QStringLiteral("drawn at (%1, %2)").arg(outside.x()).arg(outside.y())));
}

void WmfDocumentTest::followsThePainterTransform()
{
    // A scaled painter: target (10, 10, 50, 50) lands on (20, 20, 100, 100).
    const auto document = load(QStringLiteral("window_scaled_offset.wmf"));
    QVERIFY(document);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Scale 2 doubles the target, so 10 to 60 becomes 20 to 120 and (130, 130) is past it and
        // must stay white.
        painter.scale(2, 2);
        document->render(painter, QRectF(10, 10, 50, 50));
    }
    QVERIFY(near(image.pixel(40, 40), Red));
    QVERIFY(near(image.pixel(100, 100), Blue));
    QVERIFY(near(image.pixel(100, 40), White));
    QVERIFY(near(image.pixel(130, 130), White));
}

void WmfDocumentTest::copiesDrawTheSame()
{
    auto document = load(QStringLiteral("shapes.wmf"));
    QVERIFY(document);
    const WmfDocument copy = *document;
    // The copy must still draw after the original is destroyed.
    document.reset();
    // At 200 x 150, half of 400 x 300, the point (150, 40) is the ellipse point (300, 80). Masking
    // with 0xFFFFFF drops alpha before the comparison with blue.
    QCOMPARE(copy.toImage(QSize(200, 150)).pixel(150, 40) & 0xFFFFFF, 0x0000FFu);
}

QTEST_MAIN(WmfDocumentTest)
#include "wmf_document_test.moc"
