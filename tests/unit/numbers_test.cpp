/*
 * Checks the number helpers against worked values. Rounding sends halves to the even neighbour,
 * and text becomes a 16-bit integer only when it rounds into range. tryInt16 gives nothing where
 * toInt16 throws PlatformError. Numbers are formatted without trailing zeros, and floats dump to
 * text that reads back to the same value. Window sizes scale to device pixels by rounding up.
 */
#include "base/device_pixels.h"
#include "base/errors.h"
#include "base/numbers.h"

#include <QTest>

using namespace tavro;

class NumbersTest : public QObject
{
    Q_OBJECT

private slots:
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // 720.5 lies between 720 and 721 and goes to the even 720; 721.5 goes up to 722.
        QTest::newRow("720.5") << 720.5 << 720.0;
        QTest::newRow("721.5") << 721.5 << 722.0;
        QTest::newRow("3442.5") << 3442.5 << 3442.0;
        // Halves below zero also go to the even neighbour: -280.5 to -280, -281.5 to -282.
        QTest::newRow("-280.5") << -280.5 << -280.0;
        QTest::newRow("-281.5") << -281.5 << -282.0;
        QTest::newRow("0.4999") << 0.4999 << 0.0;
        // Values that are not halves round to the nearest whole, here up.
        QTest::newRow("18431.99") << 18431.99 << 18432.0;
    }
    void roundsHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    void convertsTextToInt16_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "720" << true << 720;
        QTest::newRow("blanks around") << "  -280 " << true << -280;
        QTest::newRow("plus sign") << "+50" << true << 50;
        // Text is rounded the same way before the range check.
        QTest::newRow("half down to even") << "720.5" << true << 720;
        QTest::newRow("half up to even") << "721.5" << true << 722;
        QTest::newRow("exponent") << "1e3" << true << 1000;
        QTest::newRow("largest") << "32767" << true << 32767;
        // -32768.5 rounds to the even -32768, the smallest value in range.
        QTest::newRow("smallest") << "-32768.5" << true << -32768;
        QTest::newRow("overflow") << "32768" << false << 0;
        // 32767.5 rounds to the even 32768, one past the largest value, so it is refused.
        QTest::newRow("overflow by rounding") << "32767.5" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("number then letters") << "12ab" << false << 0;
        // "inf" is refused even though it parses as a number.
        QTest::newRow("infinity") << "inf" << false << 0;
    }
    void convertsTextToInt16()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        // tryInt16 returns an optional, and in the branch below toInt16 must throw for every text
        // tryInt16 refuses.
        const auto converted = tryInt16(text);
        QCOMPARE(converted.has_value(), valid);
        if (valid)
            QCOMPARE(int(*converted), value);
        else
            QVERIFY_THROWS_EXCEPTION(PlatformError, toInt16(text));
    }

    void formatsNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2000.0 << "2000";
        QTest::newRow("fraction") << 123.456 << "123.456";
        QTest::newRow("negative") << -280.0 << "-280";
        QTest::newRow("small") << 0.001 << "0.001";
    }
    void formatsNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value), text);
    }

    void dumpsSingleFloatsShortest()
    {
        // The quotient is worked out in float and then widened, so the text must carry enough
        // digits to read back to that exact double.
        QCOMPARE(numberJson(double(3600.0f / 1.3333334f)).toDouble(), double(3600.0f / 1.3333334f));
        // A float widened to double reads back as its short decimal form, 2666.6667, not as the
        // longer double digits.
        QCOMPARE(numberJson(double(2666.6667f)).toDouble(), 2666.6667);
        QCOMPARE(numberJson(0.1).toDouble(), 0.1);
        QCOMPARE(numberJson(210.0).toDouble(), 210.0);
    }

    // Window pixels on a scaled screen: rounded up so the picture covers the box, never
    // up by a binary fraction's error.
    void scalesWindowPixelsToTheScreens_data()
    {
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("device");
        QTest::newRow("unscaled") << QSize(133, 100) << 1.0 << QSize(133, 100);
        // 133 × 1.25 is 166.25 and 100 × 1.25 is 125, so 166.25 rounds up to 167.
        QTest::newRow("125 %") << QSize(133, 100) << 1.25 << QSize(167, 125);
        // 33 × 1.5 is 49.5, to 50; 21 × 1.5 is 31.5, to 32.
        QTest::newRow("150 %, a half up") << QSize(33, 21) << 1.5 << QSize(50, 32);
        QTest::newRow("200 %") << QSize(640, 480) << 2.0 << QSize(1280, 960);
        // 100 × 1.1 comes out a hair above 110 in binary, yet must stay 110 rather than round up
        // to 111.
        QTest::newRow("110 % of 100 is 110") << QSize(100, 100) << 1.1 << QSize(110, 110);
        QTest::newRow("no width asked") << QSize(0, 90) << 2.0 << QSize(0, 180);
        // An invalid size stays invalid.
        QTest::newRow("natural size") << QSize() << 2.0 << QSize();
        // 1 × 0.5 is 0.5, kept at one pixel.
        QTest::newRow("never below a pixel") << QSize(1, 1) << 0.5 << QSize(1, 1);
    }
    void scalesWindowPixelsToTheScreens()
    {
        QFETCH(QSize, logical);
        QFETCH(double, ratio);
        QFETCH(QSize, device);
        QCOMPARE(devicePixels(logical, ratio), device);
    }
};

QTEST_GUILESS_MAIN(NumbersTest)
#include "numbers_test.moc"
