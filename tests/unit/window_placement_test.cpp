// Where windows that the system places open: beside the main window or centred, on
// whole pixels and inside the screen's work area.

#include "session/window_placement.h"

#include <QTest>

using namespace tavro;

namespace {

// Rows that leave workArea as a null QRect expect places anywhere on the whole screen.
ScreenGeometry screenOf(int width, int height, QRect workArea = QRect())
{
    ScreenGeometry screen;
    screen.widthPixels = width;
    screen.heightPixels = height;
    screen.workArea = workArea;
    return screen;
}

// The main window as it opens: 6150 x 7080 at (150, 615), no frame.
const QRectF MainWindow(150, 615, 6150, 7080);
// The sheet window's design size.
const QSizeF Sheet(9900, 5595);

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void besideTheNeighbour_data();
    void besideTheNeighbour();
    void centred_data();
    void centred();
};

void WindowPlacementTest::besideTheNeighbour_data()
{
    QTest::addColumn<ScreenGeometry>("screen");
    QTest::addColumn<QRectF>("neighbour");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QPointF>("place");
    // Places and sizes are in units of 15 to a pixel. A 1280-pixel screen is 19200 wide, and the
    // sheet at 6300 ends at 16200, so it fits to the right of the neighbour.
    QTest::newRow("room on the right: flush with its right edge, tops level")
        << screenOf(1280, 1024) << MainWindow << Sheet << QPointF(6300, 615);
    // 1024 pixels is 15360. Right of the neighbour leaves 9060 and left of it leaves 150, both
    // under 9900, so the sheet ends at the screen's edge and covers 840 of the neighbour.
    QTest::newRow("no room either side: the screen's right edge covers least")
        << screenOf(1024, 768) << MainWindow << Sheet << QPointF(15360 - 9900, 615);
    QTest::newRow("neighbour on the right of a wide screen: to its left")
        << screenOf(1920, 1080) << QRectF(15000, 615, 6150, 7080) << Sheet
        << QPointF(15000 - 9900, 615);
    // With the neighbour at 9000 to 15150, the left edge overlaps it by 900, where the right edge
    // would overlap it by 9690.
    QTest::newRow("neighbour at the right edge, no room: the left edge covers least")
        << screenOf(1024, 768) << QRectF(9000, 615, 6150, 7080) << Sheet << QPointF(0, 615);
    // The 60-pixel panel moves the top to 900. The work area's right edge, 1180 pixels or 17700,
    // still clears 16200.
    QTest::newRow("a top panel pushes it down, a side panel leaves room on the right")
        << screenOf(1280, 1024, QRect(0, 60, 1180, 964)) << MainWindow << Sheet
        << QPointF(6300, 900);
    // The sheet is 5595 / 15 = 373 pixels high. Starting at 12000 it would pass 15360, so its top
    // becomes 9765 and its bottom meets the screen's bottom.
    QTest::newRow("low neighbour: lifted to end at the work area's bottom")
        << screenOf(1280, 1024) << QRectF(150, 12000, 6150, 3000) << Sheet
        << QPointF(6300, (1024 - 373) * 15.0);
    // 12000 x 9000 is 800 x 600 pixels, more than the 640 x 456 work area, so the window starts at
    // the area's corner, 24 * 15 = 360 down.
    QTest::newRow("window larger than the screen: the work area's corner")
        << screenOf(640, 480, QRect(0, 24, 640, 456)) << MainWindow << QSizeF(12000, 9000)
        << QPointF(0, 360);
    // The right edge 157 + 6150 = 6307 and the top 607 are off the 15-unit grid; the expected 6300
    // and 600 are on it.
    QTest::newRow("corner between pixels is put on a pixel")
        << screenOf(1280, 1024) << QRectF(157, 607, 6150, 7080) << Sheet << QPointF(6300, 600);
}

void WindowPlacementTest::besideTheNeighbour()
{
    QFETCH(ScreenGeometry, screen);
    QFETCH(QRectF, neighbour);
    QFETCH(QSizeF, window);
    QFETCH(QPointF, place);
    QCOMPARE(placeBeside(window, neighbour, screen), place);
}

void WindowPlacementTest::centred_data()
{
    QTest::addColumn<ScreenGeometry>("screen");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QPointF>("place");
    // The settings dialog is 222 x 309 pixels with its frame and title bar.
    QTest::newRow("whole screen") << screenOf(1024, 768) << QSizeF(3330, 4635)
                                  << QPointF((1024 - 222) / 2 * 15, (768 - 309) / 2 * 15);
    // Integer division gives (984 - 309) / 2 = 337, so the top is (40 + 337) * 15 = 5655 and the
    // odd spare pixel stays below.
    QTest::newRow("work area below a panel")
        << screenOf(1280, 1024, QRect(0, 40, 1280, 984)) << QSizeF(3330, 4635)
        << QPointF((1280 - 222) / 2 * 15, (40 + (984 - 309) / 2) * 15);
    // 6000 units is 400 pixels, larger than 320 x 240, so the place is held at the origin rather
    // than going negative.
    QTest::newRow("larger than the screen")
        << screenOf(320, 240) << QSizeF(6000, 6000) << QPointF(0, 0);
}

void WindowPlacementTest::centred()
{
    QFETCH(ScreenGeometry, screen);
    QFETCH(QSizeF, window);
    QFETCH(QPointF, place);
    QCOMPARE(centredPlace(window, screen), place);
}

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
