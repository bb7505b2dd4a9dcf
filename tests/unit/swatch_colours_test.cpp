/*
 * Checks the swatch palette through plain function calls. Chosen indices are compared with exact
 * RGB values, four rows with a rule that no channel falls towards the pale end, and three row tops
 * with fixed numbers. Arguments off the grid must throw PlatformError.
 */
#include "base/errors.h"
#include "session/windows/swatch_colours.h"

#include <QTest>

using namespace tavro;

class SwatchColoursTest : public QObject
{
    Q_OBJECT

private slots:
    void colours_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        // One expected swatch. colours() compares swatchColour(index) with the Colour that rgb
        // builds from the three channels, so both must pack channels the same way.
        struct Row
        {
            const char* name;
            int index, red, green, blue;
        };
        const Row rows[] = {
            {"swatch 0 as designed", 0, 255, 128, 128},
            {"palette dark blue", 1, 0, 0, 128},
            {"palette grey", 7, 192, 192, 192},
            {"palette dark grey", 8, 128, 128, 128},
            {"palette white", 15, 255, 255, 255},
            {"red", 16, 230, 10, 10},
            {"first pink", 17, 230, 25, 90},
            {"middle pink", 24, 230, 130, 160},
            {"palest pink", 31, 230, 235, 230},
            {"green", 32, 20, 250, 20},
            {"first pale green", 33, 25, 250, 25},
            {"middle green", 40, 130, 250, 130},
            {"palest green", 47, 235, 250, 235},
            {"blue", 48, 30, 30, 250},
            {"first pale blue", 49, 25, 25, 250},
            {"middle blue", 56, 130, 130, 250},
            {"palest blue", 63, 235, 235, 250},
            {"near black", 64, 30, 30, 30},
            {"grey row starts one step behind", 65, 10, 10, 8},
            {"middle warm grey", 72, 115, 115, 99},
            {"palest warm grey", 79, 220, 220, 190},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.index << row.red << row.green << row.blue;
    }
    void colours()
    {
        QFETCH(int, index);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QCOMPARE(swatchColour(index), rgb(red, green, blue));
    }

    void rowsRunTowardsPale()
    {
        // After each row's own first colour every channel only grows along the row: a
        // formula that wrapped past 255 or below 0 would break the run.
        for (int first : {16, 32, 48, 64}) {
            // Starts at first + 2 because a row's second swatch may be darker than its first.
            // Swatch 64 is 30, 30, 30 and 65 is 10, 10, 8, so comparing those two would fail a
            // correct grey row.
            for (int index = first + 2; index < first + SwatchesPerRow; ++index) {
                const Colour before = swatchColour(index - 1);
                const Colour after = swatchColour(index);
                // Shifts 0, 8 and 16 take each 8-bit channel out of the packed Colour in turn.
                for (int shift : {0, 8, 16})
                    QVERIFY2(((after >> shift) & 0xFF) >= ((before >> shift) & 0xFF),
                             qPrintable(QStringLiteral("swatch %1").arg(index)));
            }
        }
    }

    void rowTops()
    {
        // The tops are not evenly spaced: 240 to 500 is 260, but 500 to 1400 over three rows
        // averages 300.
        QCOMPARE(swatchRowTop(0), 240.0);
        QCOMPARE(swatchRowTop(1), 500.0);
        QCOMPARE(swatchRowTop(4), 1400.0);
    }

    void outsideTheGridIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(PlatformError, swatchColour(-1));
        QVERIFY_THROWS_EXCEPTION(PlatformError, swatchColour(SwatchCount));
        // Row 4 has a top and row 5 throws, so rows 0 to 4 are the valid range.
        QVERIFY_THROWS_EXCEPTION(PlatformError, swatchRowTop(5));
    }
};

// QTEST_APPLESS_MAIN builds no application object, which is enough because only free functions are
// called.
QTEST_APPLESS_MAIN(SwatchColoursTest)
#include "swatch_colours_test.moc"
