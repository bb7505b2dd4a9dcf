// Caption texts of each kind and the full path a placed file is known by.
#include "session/folders.h"
#include "sheet/caption_text.h"

#include <QTest>

using namespace tavro;

class PlacementCaptionTest : public QObject
{
    Q_OBJECT

private slots:
    void formatsDate_data()
    {
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning, no leading zero on the hour")
            << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)) << "2024/03/05 9:07:03";
        QTest::newRow("evening") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))
                                 << "2023/12/31 23:59:59";
        QTest::newRow("midnight gives the date alone")
            << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)) << "2024/01/01";
        // 500 ms past midnight still counts as midnight, because only whole seconds are compared.
        QTest::newRow("fractions of a second are not shown")
            << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 500)) << "2024/01/01";
        QTest::newRow("one second past midnight")
            << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1)) << "2024/01/01 0:00:01";
    }

    void formatsDate()
    {
        QFETCH(QDateTime, modified);
        QFETCH(QString, text);
        QCOMPARE(fileDateText(modified), text);
    }

    void formatsSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Bytes are divided by 1000 and printed with two leading spaces: 123456 becomes 123.456Kb.
        QTest::newRow("fraction") << qint64(123456) << "  123.456Kb";
        QTest::newRow("whole kilobytes") << qint64(2000000) << "  2000Kb";
        // 1500 gives 1.5 rather than 1.500; in the row above, 2000000 gives 2000 with no decimal
        // point.
        QTest::newRow("trailing zeros dropped") << qint64(1500) << "  1.5Kb";
        QTest::newRow("under a kilobyte") << qint64(999) << "  0.999Kb";
        QTest::newRow("one byte") << qint64(1) << "  0.001Kb";
        // A count past the 32-bit range must stay exact down to the last byte.
        QTest::newRow("large file") << qint64(1234567891234) << "  1234567891.234Kb";
    }

    void formatsSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(fileSizeText(bytes), text);
    }

    void choosesTextByKind_data()
    {
        // The kind is passed as an int and cast to `CaptionKind`, so rows 0 to 5 follow the enum's
        // order.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("factsKnown");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << true << "";
        QTest::newRow("file name") << 1 << true << "a.jpg";
        QTest::newRow("full path") << 2 << true << "/pics/a.jpg";
        QTest::newRow("date") << 3 << true << "2024/03/05 9:07:03";
        // 2000 bytes at 1000 per Kb prints as 2Kb.
        QTest::newRow("size") << 4 << true << "  2Kb";
        // The number 12 comes from the source's last field, written after "N" and a digit zero.
        QTest::newRow("number, letter N and digit zero") << 5 << true << "  N0. 12";
        QTest::newRow("date of a vanished file") << 3 << false << "";
        QTest::newRow("size of a vanished file") << 4 << false << "";
    }

    void choosesTextByKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, factsKnown);
        QFETCH(QString, text);
        // Date and size start empty, as for a file that is no longer there; only rows with known
        // facts fill them in.
        CaptionSource source{QStringLiteral("a.jpg"), QStringLiteral("/pics/a.jpg"), std::nullopt,
                             std::nullopt, 12};
        if (factsKnown) {
            source.modified = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
            source.bytes = 2000;
        }
        // When date or size is unknown, those kinds give empty text rather than a placeholder.
        QCOMPARE(captionText(static_cast<CaptionKind>(kind), source), text);
    }

    void joinsFolderAndName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("label4");
        QTest::addColumn<QString>("fullPath");
        QTest::newRow("folder") << "/pics"
                                << "/pics"
                                << "/pics/a.jpg";
        // One trailing separator is removed, but `fileInFolder` still puts exactly one between
        // folder and name.
        QTest::newRow("trailing separator dropped") << "/media/usb/"
                                                    << "/media/usb"
                                                    << "/media/usb/a.jpg";
        // The root folder becomes empty text, so adding "/a.jpg" gives "/a.jpg" and not "//a.jpg".
        QTest::newRow("root: one separator only") << "/"
                                                  << ""
                                                  << "/a.jpg";
    }

    void joinsFolderAndName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, label4);
        QFETCH(QString, fullPath);
        // The folder part is shown without its separator; appending "/" and the name must rebuild
        // the same path that `fileInFolder` returns.
        QCOMPARE(folderWithoutSeparator(folder), label4);
        QCOMPARE(fileInFolder(folder, QStringLiteral("a.jpg")), fullPath);
        // Label4 and Label5 read together give the full path.
        QCOMPARE(label4 + QStringLiteral("/a.jpg"), fullPath);
    }
};

QTEST_GUILESS_MAIN(PlacementCaptionTest)
#include "placement_caption_test.moc"
