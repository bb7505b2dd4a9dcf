// Tile placement maths: rows, row breaks, the lowest bottom, the sheet height, the
// preview box, the cell size boxes and the size pictures are decoded at.
#include "sheet/placement_geometry.h"

#include <QTest>

using namespace tavro;

// Registers TileBox with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(tavro::TileBox)

namespace {

// The defaults: topmargin 720, xgap 120, ygap 350, cell 4800 x 3600, a screen of
// 15360 x 11520 twips.
PlacementRules defaults()
{
    PlacementRules rules;
    rules.cellWidth = 4800;
    rules.cellHeight = 3600;
    // Spacing mode 0 sizes the width from the picture (cell height divided by aspect); mode 1 and
    // any other value tried here take the cell width.
    rules.spacingMode = 0;
    // A tile wraps to a new row only when its right edge, left plus width, passes this limit; an
    // edge exactly on it stays in the row.
    rules.rowLimit = 15360;
    rules.xgap = 120;
    rules.ygap = 350;
    // The sheet height is this minus 1000 while the new tile's top is at most 3520; past that it
    // is the tile's top plus its height plus 1000.
    rules.screenHeight = 11520;
    return rules;
}

// The first tile starts at 15 + 75 + xgap 120 = 210, and the template's bottom, 720 + 1095 = 1815,
// becomes the first maxtop.
const TileBox Template{15, 720, 75, 1095}; // top already set to topmargin

} // namespace

class PlacementGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the picture's aspect (height over width), the last placed box and the lowest
    // bottom so far, then the box, maxtop, sheet height and new-row flag that placing one more
    // tile must yield.
    void placesTile_data()
    {
        QTest::addColumn<double>("aspect");
        QTest::addColumn<int>("spacingMode");
        QTest::addColumn<double>("rowLimit");
        QTest::addColumn<TileBox>("previous");
        QTest::addColumn<double>("maxtop");
        QTest::addColumn<TileBox>("tile");
        QTest::addColumn<double>("newMaxtop");
        QTest::addColumn<double>("sheetHeight");
        QTest::addColumn<bool>("newRow");

        const TileBox first{210, 720, 4800, 3600};
        // Traced: width 3600 / 0.75 = 4800, top stays 720, maxtop max(0, 1815) = 1815, sheet
        // height 11520 - 1000 = 10520.
        QTest::newRow("first tile after the template")
            << 0.75 << 0 << 15360.0 << Template << 0.0 << first << 1815.0 << 10520.0 << false;
        // Left 210 + 4800 + 120 = 5130; maxtop becomes the previous bottom, 720 + 3600 = 4320.
        QTest::newRow("second follows the first")
            << 0.75 << 0 << 15360.0 << first << 1815.0 << TileBox{5130, 720, 4800, 3600} << 4320.0
            << 10520.0 << false;
        QTest::newRow("third ends within the row limit")
            << 0.75 << 0 << 15360.0 << TileBox{5130, 720, 4800, 3600} << 4320.0
            << TileBox{10050, 720, 4800, 3600} << 4320.0 << 10520.0 << false;
        // The next left, 10050 + 4920 = 14970, would end at 19770 > 15360, so the tile returns to
        // left 210 and drops to maxtop 4320 + ygap 350 = 4670; the sheet height is 4670 + 3600 +
        // 1000 = 9270. The returned maxtop stays 4320: it is the larger of maxtop and the previous
        // bottom, not the new tile's bottom.
        QTest::newRow("fourth wraps below the lowest bottom")
            << 0.75 << 0 << 15360.0 << TileBox{10050, 720, 4800, 3600} << 4320.0
            << TileBox{210, 4670, 4800, 3600} << 4320.0 << 9270.0 << true;
        // 5640 + 4920 = 10560, so the right edge is 15360, equal to the limit.
        QTest::newRow("right edge exactly at the row limit stays in the row")
            << 0.75 << 0 << 15360.0 << TileBox{5640, 720, 4800, 3600} << 4320.0
            << TileBox{10560, 720, 4800, 3600} << 4320.0 << 10520.0 << false;
        QTest::newRow("one twip past the row limit wraps")
            << 0.75 << 0 << 15359.0 << TileBox{5640, 720, 4800, 3600} << 4320.0
            << TileBox{210, 4670, 4800, 3600} << 4320.0 << 9270.0 << true;
        QTest::newRow("portrait follows its aspect")
            << 4.0 / 3.0 << 0 << 15360.0 << Template << 0.0 << TileBox{210, 720, 2700, 3600}
            << 1815.0 << 10520.0 << false;
        // Equal spacing ignores the aspect for the width and uses the whole cell.
        QTest::newRow("portrait stretched to the cell with equal spacing")
            << 4.0 / 3.0 << 1 << 15360.0 << Template << 0.0 << TileBox{210, 720, 4800, 3600}
            << 1815.0 << 10520.0 << false;
        QTest::newRow("square with equal spacing")
            << 1.0 << 1 << 15360.0 << first << 1815.0 << TileBox{5130, 720, 4800, 3600} << 4320.0
            << 10520.0 << false;
        QTest::newRow("unknown spacing mode keeps the cell width")
            << 1.0 << 7 << 15360.0 << Template << 0.0 << TileBox{210, 720, 4800, 3600} << 1815.0
            << 10520.0 << false;
        // 3600 / 0.7 has no exact 32-bit float value, so the expected width is that quotient
        // rounded through float.
        QTest::newRow("width held as a 32-bit float")
            << 0.7 << 0 << 15360.0 << Template << 0.0
            << TileBox{210, 720, double(float(3600 / 0.7)), 3600} << 1815.0 << 10520.0 << false;
        // A width of 3600 × 60 = 216000 passes the limit even for the first tile, so it drops to
        // 1815 + 350 = 2165, keeping left 210.
        QTest::newRow("first tile wider than the row starts a new row")
            << 10.0 / 600.0 << 0 << 15360.0 << Template << 0.0 << TileBox{210, 2165, 216000, 3600}
            << 1815.0 << 10520.0 << true;
        // The previous bottom, 720 + 1000 = 1720, is above maxtop 4320, so 4320 stays and the wrap
        // lands at 4670.
        QTest::newRow("a lower maxtop than the previous bottom is kept")
            << 0.75 << 0 << 15360.0 << TileBox{10050, 720, 4800, 1000} << 4320.0
            << TileBox{210, 4670, 4800, 3600} << 4320.0 << 9270.0 << true;
        // Placement follows the previous box wherever it sits: left 300 + 4920 = 5220, maxtop 5000
        // + 3600 = 8600, and top 5000 is past the threshold, so the sheet height is 9600.
        QTest::newRow("a moved last tile is followed")
            << 0.75 << 0 << 15360.0 << TileBox{300, 5000, 4800, 3600} << 4320.0
            << TileBox{5220, 5000, 4800, 3600} << 8600.0 << 9600.0 << false;
        // Top 3520 is the last top that keeps 11520 - 1000; the next row adds one twip and the
        // height follows the tile.
        QTest::newRow("top at the threshold keeps screen height - 1000")
            << 0.75 << 0 << 15360.0 << TileBox{300, 3520, 4800, 3600} << 0.0
            << TileBox{5220, 3520, 4800, 3600} << 7120.0 << 10520.0 << false;
        QTest::newRow("one twip past the threshold follows the tile")
            << 0.75 << 0 << 15360.0 << TileBox{300, 3521, 4800, 3600} << 0.0
            << TileBox{5220, 3521, 4800, 3600} << 7121.0 << 8121.0 << false;
    }

    // Only the spacing mode and row limit vary per row, and the same Template is always passed as
    // the template box; fields are compared one by one so a failure names the field.
    void placesTile()
    {
        QFETCH(double, aspect);
        QFETCH(int, spacingMode);
        QFETCH(double, rowLimit);
        QFETCH(TileBox, previous);
        QFETCH(double, maxtop);
        QFETCH(TileBox, tile);
        QFETCH(double, newMaxtop);
        QFETCH(double, sheetHeight);
        QFETCH(bool, newRow);

        PlacementRules rules = defaults();
        rules.spacingMode = spacingMode;
        rules.rowLimit = rowLimit;
        const TilePlacement placed = placeTile(rules, aspect, previous, Template, maxtop);
        QCOMPARE(placed.tile.left, tile.left);
        QCOMPARE(placed.tile.top, tile.top);
        QCOMPARE(placed.tile.width, tile.width);
        QCOMPARE(placed.tile.height, tile.height);
        QCOMPARE(placed.maxtop, newMaxtop);
        QCOMPARE(placed.sheetHeight, sheetHeight);
        QCOMPARE(placed.newRow, newRow);
    }

    void tileSizesAreHeldAsSingleFloats_data()
    {
        QTest::addColumn<int>("spacingMode");
        QTest::newRow("aspect width") << 0;
        QTest::newRow("equal spacing") << 1;
    }

    void tileSizesAreHeldAsSingleFloats()
    {
        QFETCH(int, spacingMode);
        PlacementRules rules = defaults();
        rules.spacingMode = spacingMode;
        rules.cellWidth = 4800.3;  // neither is a 32-bit float: the tile rounds them,
        rules.cellHeight = 3600.3; // the sheet height takes the typed height
        // With aspect 1.0, mode 0 gives a width equal to the height, 3600.3; top 5000 is past the
        // threshold.
        const TilePlacement placed =
            placeTile(rules, 1.0, TileBox{300, 5000, 4800, 3600}, Template, 0);
        QCOMPARE(placed.tile.height, double(float(3600.3)));
        QCOMPARE(placed.tile.width, double(float(spacingMode == 0 ? 3600.3 : 4800.3)));
        // Exact sum with the unrounded cell height, unlike the tile's own sizes.
        QCOMPARE(placed.sheetHeight, 5000 + 1000 + 3600.3);
    }

    // cellSideFromText accepts a positive number, with blanks around it or a plus sign, and
    // refuses anything that is not wholly a number or does not survive as a nonzero 32-bit float.
    void readsCellSide_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "4800" << true << 4800.0;
        QTest::newRow("blanks around") << " 3600 " << true << 3600.0;
        QTest::newRow("fraction") << "12.5" << true << 12.5;
        QTest::newRow("plus sign") << "+7" << true << 7.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("number then letters") << "48x" << false << 0.0;
        QTest::newRow("zero") << "0" << false << 0.0;
        QTest::newRow("negative") << "-3600" << false << 0.0;
        // 1e40 lies above the largest 32-bit float, about 3.4e38.
        QTest::newRow("beyond a 32-bit float") << "1e40" << false << 0.0;
        QTest::newRow("vanishes in a 32-bit float") << "1e-50" << false << 0.0;
    }

    void readsCellSide()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        // The result is an optional; its value is only checked when it is expected to exist.
        const auto side = cellSideFromText(text);
        QCOMPARE(side.has_value(), valid);
        if (valid)
            QCOMPARE(*side, value);
    }

    void decodesAtTheTileSize_data()
    {
        QTest::addColumn<double>("cellWidth");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<int>("spacingMode");
        QTest::addColumn<QSize>("size");
        // In mode 0 only the height is asked, width 0; 3600 / 15 = 240 pixels.
        QTest::newRow("aspect width asks only the height")
            << 4800.0 << 3600.0 << 0 << QSize(0, 240);
        QTest::newRow("equal spacing asks the cell") << 4800.0 << 3600.0 << 1 << QSize(320, 240);
        // 4801 / 15 ≈ 320.07 rounds up to 321, and 3601 / 15 rounds up to 241.
        QTest::newRow("part of a pixel rounds up") << 4801.0 << 3601.0 << 1 << QSize(321, 241);
        QTest::newRow("tiny cell still one pixel") << 1.0 << 1.0 << 1 << QSize(1, 1);
        // 1e12 / 15 is far beyond the bound, so each side is held at 30000.
        QTest::newRow("huge cell held at the loader limit")
            << 1e12 << 1e12 << 1 << QSize(30000, 30000);
    }

    void decodesAtTheTileSize()
    {
        QFETCH(double, cellWidth);
        QFETCH(double, cellHeight);
        QFETCH(int, spacingMode);
        QFETCH(QSize, size);
        PlacementRules rules = defaults();
        rules.cellWidth = cellWidth;
        rules.cellHeight = cellHeight;
        rules.spacingMode = spacingMode;
        // Both 15s match the 15 twips a pixel used in the expected sizes, e.g. 4800 / 15 = 320.
        QCOMPARE(tileDisplaySize(rules, 15, 15), size);
    }

    // The preview box in twips: about 2664 wide for wide pictures, about 1994 high for
    // the others, the other side following the picture's shape.
    void fitsPreview_data()
    {
        QTest::addColumn<double>("aspect");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // Aspect is height over width; 0.75 lies just above 1994.26 / 2663.90 ≈ 0.7486, so the
        // height bound is the one that applies.
        QTest::newRow("4:3 counts as tall") << 0.75 << 2659.0966 << 1994.2643;
        QTest::newRow("square") << 1.0 << 1994.3224 << 1994.2643;
        QTest::newRow("portrait 3:4") << 4.0 / 3.0 << 1495.7418 << 1994.2643;
        QTest::newRow("three wide, two high") << 2.0 / 3.0 << 2663.8964 << 1775.8791;
        // The height follows the width: 2663.8964 / 60 ≈ 44.40.
        QTest::newRow("very wide") << 1.0 / 60.0 << 2663.8964 << 44.3970;
    }

    void fitsPreview()
    {
        QFETCH(double, aspect);
        QFETCH(double, width);
        QFETCH(double, height);
        const QSizeF box = previewFitTwips(aspect);
        // Each side must be within a thousandth of a twip; on failure the message prints the value
        // actually returned.
        QVERIFY2(qAbs(box.width() - width) < 1e-3, qPrintable(QString::number(box.width())));
        QVERIFY2(qAbs(box.height() - height) < 1e-3, qPrintable(QString::number(box.height())));
    }
};

QTEST_GUILESS_MAIN(PlacementGeometryTest)
#include "placement_geometry_test.moc"
