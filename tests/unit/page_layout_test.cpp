// Pages of a print: the used width fills the printable width, bands of overlapping items
// (a row with its captions) are never cut, the title comes first, a band taller than a
// page shrinks the print.
#include "output/page_layout.h"

#include <QTest>

using namespace tavro;

using Items = std::vector<SheetItem>;
using Placements = std::vector<PagePlacement>;
// Lets the vectors travel as QTest data columns.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(Placements)

namespace {

// Three rows of two 100 x 50 tiles, 10 apart both ways, from (20, 30).
Items threeRows()
{
    // Tiles start at x 20 and 130 and at y 30, 90 and 150, so the rows span 30 to 200.
    Items items;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            items.push_back({QRectF(20 + 110 * column, 30 + 60 * row, 100, 50), -1});
    }
    return items;
}

} // namespace

class PageLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void plansPages_data()
    {
        QTest::addColumn<Items>("items");
        QTest::addColumn<int>("title");
        QTest::addColumn<QSizeF>("printable");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<double>("scale");
        QTest::addColumn<Placements>("placements");

        // The used width is 20 to 230, which is 210. Stretched to 420 it gives scale 2, and the
        // leftmost item moves to x 0.
        QTest::newRow("used width fills the printable width, from the leftmost item")
            << Items{{QRectF(20, 30, 100, 50), -1}, {QRectF(130, 30, 100, 50), -1}} << -1
            << QSizeF(420, 1000) << 1 << 2.0
            << Placements{{0, QRectF(0, 0, 200, 100)}, {0, QRectF(220, 0, 200, 100)}};
        // The first two rows span 30 to 140, 110 in all, which fits in 115. The third row starts
        // page 1 at the top, and the 10 gap stays above the second row.
        QTest::newRow("a page ends between rows, the gaps kept above rows on a page")
            << threeRows() << -1 << QSizeF(210, 115) << 2 << 1.0
            << Placements{{0, QRectF(0, 0, 100, 50)},  {0, QRectF(110, 0, 100, 50)},
                          {0, QRectF(0, 60, 100, 50)}, {0, QRectF(110, 60, 100, 50)},
                          {1, QRectF(0, 0, 100, 50)},  {1, QRectF(110, 0, 100, 50)}};
        // Two rows of exactly 110 still fit a page of 110.
        QTest::newRow("a row that fills a page to the last unit stays on it")
            << threeRows() << -1 << QSizeF(210, 110) << 2 << 1.0
            << Placements{{0, QRectF(0, 0, 100, 50)},  {0, QRectF(110, 0, 100, 50)},
                          {0, QRectF(0, 60, 100, 50)}, {0, QRectF(110, 60, 100, 50)},
                          {1, QRectF(0, 0, 100, 50)},  {1, QRectF(110, 0, 100, 50)}};
        // The third item names index 1, the tile below it. The band of caption and tile runs from
        // 55 to 120, too tall for what is left of the first page, so it moves whole to page 1,
        // caption at 0 and tile at 15.
        QTest::newRow("a caption above its tile, apart from it, stays on its page")
            << Items{{QRectF(0, 0, 100, 50), -1},
                     {QRectF(0, 70, 100, 50), -1},
                     {QRectF(0, 55, 100, 10), 1}}
            << -1 << QSizeF(100, 70) << 2 << 1.0
            << Placements{{0, QRectF(0, 0, 100, 50)},
                          {1, QRectF(0, 15, 100, 50)},
                          {1, QRectF(0, 0, 100, 10)}};
        // Item 1 is the title. It takes page 0 though it lies lower, and placements still follow
        // the items' order.
        QTest::newRow("the title comes first, wherever it lies")
            << Items{{QRectF(0, 0, 100, 50), -1}, {QRectF(0, 400, 100, 20), -1}} << 1
            << QSizeF(100, 60) << 2 << 1.0
            << Placements{{1, QRectF(0, 0, 100, 50)}, {0, QRectF(0, 0, 100, 20)}};
        // A 300-tall row on 150-tall pages forces scale 0.5, below the 2 the width would allow.
        // The second item then runs 155 to 205 and starts page 1 at 0.
        QTest::newRow("a row taller than a page shrinks the print until it fits")
            << Items{{QRectF(0, 0, 100, 300), -1}, {QRectF(0, 310, 100, 100), -1}} << -1
            << QSizeF(200, 150) << 2 << 0.5
            << Placements{{0, QRectF(0, 0, 50, 150)}, {1, QRectF(0, 0, 50, 50)}};
        // With nothing placed, the plan has no pages and scale 0.
        QTest::newRow("nothing to print")
            << Items{} << -1 << QSizeF(200, 150) << 0 << 0.0 << Placements{};
        // A printable width of 0 leaves no room to place anything.
        QTest::newRow("no room on the paper") << Items{{QRectF(0, 0, 100, 50), -1}} << -1
                                              << QSizeF(0, 150) << 0 << 0.0 << Placements{};
    }
    void plansPages()
    {
        QFETCH(Items, items);
        QFETCH(int, title);
        QFETCH(QSizeF, printable);
        QFETCH(int, pageCount);
        QFETCH(double, scale);
        QFETCH(Placements, placements);

        // Title index -1 means there is no title.
        const PagePlan plan = planPages(items, title, printable);
        QCOMPARE(plan.pageCount, pageCount);
        QCOMPARE(plan.scale, scale);
        QCOMPARE(plan.placements.size(), placements.size());
        // The sizes are compared above, so each index exists in both.
        for (std::size_t i = 0; i < placements.size(); ++i) {
            QCOMPARE(plan.placements[i].page, placements[i].page);
            QCOMPARE(plan.placements[i].box, placements[i].box);
        }
    }
};

QTEST_GUILESS_MAIN(PageLayoutTest)
#include "page_layout_test.moc"
