// The viewer's display-size boxes over screens of every shape: as designed where the 4:3
// box fits below its top, else as tall as the screen shows and centred in its width.
#include "session/windows/display_box.h"

#include <QTest>

using namespace tavro;

class DisplayBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void modeBox_data()
    {
        QTest::addColumn<QSizeF>("screenPixels");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("box");

        const QSizeF square(1024, 768);      // 4:3, the screen the boxes were made for
        const QSizeF sixteenTen(1920, 1200); // 16:10
        const QSizeF sixteenNine(1920, 1080);
        const QSizeF ultraWide(2560, 1080); // 21:9
        const QSizeF portrait(1080, 1920);
        // 4:3: every box as designed, the full-width ones exactly the screen.
        QTest::newRow("4:3 taskbar") << square << 0 << QRectF(0, 0, 15360, 11520);
        QTest::newRow("4:3 largest") << square << 1 << QRectF(0, 0, 15360, 11520);
        QTest::newRow("4:3 middle") << square << 3 << QRectF(1100, 850, 13160, 9870);
        QTest::newRow("4:3 small") << square << 4 << QRectF(2500, 1500, 10360, 7770);
        QTest::newRow("4:3 free") << square << 5 << QRectF(0, 0, 15360, 11520);
        // 16:10 (28800 x 18000 twips): the full-width box would be 21600 tall.
        QTest::newRow("16:10 largest") << sixteenTen << 1 << QRectF(2400, 0, 24000, 18000);
        QTest::newRow("16:10 middle") << sixteenTen << 3 << QRectF(2967, 850, 22866, 17149.5);
        QTest::newRow("16:10 small") << sixteenTen << 4 << QRectF(3400, 1500, 22000, 16500);
        // 16:9 (28800 x 16200): a 4:3 photo was cut by a quarter at the bottom.
        QTest::newRow("16:9 taskbar") << sixteenNine << 0 << QRectF(3600, 0, 21600, 16200);
        QTest::newRow("16:9 largest") << sixteenNine << 1 << QRectF(3600, 0, 21600, 16200);
        QTest::newRow("16:9 middle") << sixteenNine << 3 << QRectF(4167, 850, 20466, 15349.5);
        QTest::newRow("16:9 small") << sixteenNine << 4 << QRectF(4600, 1500, 19600, 14700);
        QTest::newRow("16:9 free") << sixteenNine << 5 << QRectF(3600, 0, 21600, 16200);
        // 21:9 (38400 x 16200).
        QTest::newRow("21:9 largest") << ultraWide << 1 << QRectF(8400, 0, 21600, 16200);
        QTest::newRow("21:9 small") << ultraWide << 4 << QRectF(9400, 1500, 19600, 14700);
        // Portrait (16200 x 28800): the boxes fit below their tops, as designed.
        QTest::newRow("portrait largest") << portrait << 1 << QRectF(0, 0, 16200, 12150);
        QTest::newRow("portrait middle") << portrait << 3 << QRectF(1100, 850, 14000, 10500);
        QTest::newRow("portrait small") << portrait << 4 << QRectF(2500, 1500, 11200, 8400);
    }

    void modeBox()
    {
        QFETCH(QSizeF, screenPixels);
        QFETCH(int, mode);
        QFETCH(QRectF, box);
        const QSizeF screen = screenPixels * 15;
        const QRectF found = tavro::modeBox(mode, screen);
        QCOMPARE(found, box);
        // The whole box is on the screen.
        QVERIFY(found.left() >= 0 && found.right() <= screen.width());
        QVERIFY(found.bottom() <= screen.height());
    }
};

QTEST_GUILESS_MAIN(DisplayBoxTest)
#include "display_box_test.moc"
