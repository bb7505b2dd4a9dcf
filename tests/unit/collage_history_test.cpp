// The collage's undo history: how many steps it keeps.

#include "collage/collage_history.h"

#include <QTest>

using namespace tavro;

namespace {

// A collage of `count` tiles, told apart from the others by its sheet's width.
Collage collageOf(int count, int width)
{
    Collage collage;
    collage.sheet = QRectF(0, 0, width, 100);
    for (int k = 1; k <= count; ++k) {
        CollageTile tile;
        tile.number = k;
        collage.tiles.push_back(tile);
    }
    return collage;
}

int undoSteps(CollageHistory& history)
{
    int steps = 0;
    for (; history.canUndo(); ++steps)
        history.undo();
    return steps;
}

} // namespace

class CollageHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    // Old steps go once the snapshots hold more tiles than allowed, so a long sheet keeps
    // fewer steps than a short one; the last step always stays.
    void stepsAreBoundedByTheTilesTheyHold_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("kept");
        QTest::newRow("small sheets: every step") << 2 << 5;
        QTest::newRow("four tiles: two steps within ten") << 4 << 2;
        QTest::newRow("one step larger than the bound") << 20 << 1;
    }

    void stepsAreBoundedByTheTilesTheyHold()
    {
        QFETCH(int, tiles);
        QFETCH(int, kept);
        CollageHistory history(10);
        history.reset(collageOf(tiles, 100));
        for (int step = 1; step <= 5; ++step)
            QVERIFY(history.record(collageOf(tiles, 100 + step)));
        QCOMPARE(undoSteps(history), kept);
        QCOMPARE(history.current().sheet.width(), 100.0 + 5 - kept);
    }
};

QTEST_MAIN(CollageHistoryTest)
#include "collage_history_test.moc"
