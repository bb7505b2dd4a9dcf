/*
 * Tests the layout settings file from text items to bytes and back. readItems splits text into at
 * most a given number of comma- or line-separated items, with quotes holding commas; parseRecord
 * splits one item at its first full-width semicolon into a label and a rounded number.
 * parseSettingsFile decodes bytes as UTF-8 or Shift_JIS, takes five records and an optional
 * page-choice line, and keeps the encoding it found. formatSettings and settingsFileBytes write
 * the records back, the latter refusing bytes that would not read back as the same records.
 */
#include "session/settings_file.h"
#include "text/text_encoding.h"

#include <QTest>

using namespace tavro;

class SettingsFileTest : public QObject
{
    Q_OBJECT

private slots:
    void splitsItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("one line, quoted") << "\"a；1\",\"b；2\"\r\n" << QStringList{"a；1", "b；2"};
        QTest::newRow("one a line") << "a；1\r\nb；2\r\n" << QStringList{"a；1", "b；2"};
        // Quotes hold the comma, so it stays inside the first item.
        QTest::newRow("comma inside quotes") << "\"a,b；1\",c" << QStringList{"a,b；1", "c"};
        QTest::newRow("blanks before an item") << "  a,   b" << QStringList{"a", "b"};
        // Anything between a closing quote and the next comma is dropped.
        QTest::newRow("text after a closing quote") << "\"a\"xyz,b" << QStringList{"a", "b"};
        QTest::newRow("unclosed quote takes the rest") << "\"a,b" << QStringList{"a,b"};
        // Empty lines yield no item.
        QTest::newRow("bare line feeds") << "1\n2\n\n3" << QStringList{"1", "2", "3"};
        // Only the first five items are taken because 5 is passed as the count.
        QTest::newRow("stops at the count")
            << "1,2,3,4,5,6,7" << QStringList{"1", "2", "3", "4", "5"};
    }
    void splitsItems()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(readItems(text, 5), items);
    }

    // The label keeps its full-width semicolon; what follows must be wholly a number, rounded to
    // the nearest whole, halves to even.
    void parsesRecords_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("value");
        QTest::newRow("label and value") << "上余白；720" << true << "上余白；" << 720;
        QTest::newRow("plain number") << "720" << true << "" << 720;
        // An empty label before the semicolon still counts as a label.
        QTest::newRow("semicolon only") << "；720" << true << "；" << 720;
        // After the first semicolon, "b；5" is not a number, so the whole item is refused.
        QTest::newRow("first semicolon splits") << "a；b；5" << false << "" << 0;
        // 721.5 lies halfway between 721 and 722 and goes to the even one, 722.
        QTest::newRow("half to even") << "x；721.5" << true << "x；" << 722;
        QTest::newRow("negative") << "高位置；-280" << true << "高位置；" << -280;
        // Only the full-width semicolon separates; "a;720" as a whole is not a number.
        QTest::newRow("ascii semicolon is no separator") << "a;720" << false << "" << 0;
        QTest::newRow("missing value") << "上余白；" << false << "" << 0;
        // 99999 is refused as out of range for the value.
        QTest::newRow("overflow") << "上余白；99999" << false << "" << 0;
    }
    void parsesRecords()
    {
        QFETCH(QString, item);
        QFETCH(bool, valid);
        QFETCH(QString, label);
        QFETCH(int, value);
        const auto record = parseRecord(item);
        QCOMPARE(record.has_value(), valid);
        if (valid) {
            QCOMPARE(record->first, label);
            QCOMPARE(int(record->second), value);
        }
    }

    // Each row must leave parseSettingsFile without a result: too few items, a fifth item that is
    // no record, or bytes that decode in neither encoding.
    void refusesBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("four items") << QByteArray("1,2,3,4\r\n");
        QTest::newRow("fifth not a number") << QByteArray("1,2,3,4,x\r\n");
        QTest::newRow("neither UTF-8 nor Shift_JIS") << QByteArray("1,2,3,4,\x81\x20");
    }
    void refusesBrokenFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!parseSettingsFile(bytes).has_value());
    }

    void readsAndWritesBothEncodings_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-8") << int(TextEncoding::Utf8);
        QTest::newRow("Shift_JIS") << int(TextEncoding::ShiftJis);
    }
    // The encoding is found from the bytes and reported back; the third line, "extra", comes after
    // the five items and does not stop the read.
    void readsAndWritesBothEncodings()
    {
        QFETCH(int, encoding);
        const QString text = QStringLiteral(
            "上余白；900\r\n\"横,間隔；160\",縦間隔；450,横位置；50,高位置；-320\r\nextra");
        const auto bytes = encodeText(text, TextEncoding(encoding));
        QVERIFY(bytes);
        const auto records = parseSettingsFile(*bytes);
        QVERIFY(records);
        QCOMPARE(int(records->encoding), encoding);
        QCOMPARE(records->labels[0], QStringLiteral("上余白；"));
        // The quoted label keeps its comma.
        QCOMPARE(records->labels[1], QStringLiteral("横,間隔；"));
        QCOMPARE(int(records->values[0]), 900);
        QCOMPARE(int(records->values[4]), -320);
    }

    // formatSettings writes every record quoted as label then value, comma-separated on one line
    // ending in CRLF; an empty label leaves just the number.
    void writesOneQuotedLine()
    {
        LayoutRecords records;
        records.labels = {"上,余白；", "", "；", "横位置；", "高位置；"};
        records.values = {720, 120, 350, 0, -280};
        const QString written = formatSettings(records);
        QCOMPARE(written,
                 QStringLiteral(
                     "\"上,余白；720\",\"120\",\"；350\",\"横位置；0\",\"高位置；-280\"\r\n"));
        // What is written reads back the same.
        const auto reread = parseSettingsFile(written.toUtf8());
        QVERIFY(reread);
        QCOMPARE(reread->labels, records.labels);
        QCOMPARE(reread->values, records.values);
    }

    // The page choices ride on a line of their own after the five records: written only
    // once chosen, read back whole or not at all, never in the way of the records.
    void keepsPageChoicesAfterTheRecords_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("hasPage");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("dpi");
        const QByteArray records = "\"上余白；720\",\"横間隔；120\",\"縦間隔；350\",\"横位置；0\","
                                   "\"高位置；-280\"\r\n";
        QTest::newRow("without") << records << false << 0 << 300;
        // The page line has five items; paper is the first and the resolution the fourth.
        QTest::newRow("with") << records + "\"用紙；6\",\"用紙の向き；1\",\"余白(mm)；5\","
                                           "\"解像度(dpi)；600\",\"ページ番号；1\"\r\n"
                              << true << 6 << 600;
        // Every item is a number, but 123 is not an offered resolution, so the whole line is
        // ignored.
        QTest::newRow("a resolution not offered") << records + "0,0,10,123,0\r\n"
                                                  << false << 0 << 300;
        QTest::newRow("a paper not offered") << records + "8,0,10,300,0\r\n" << false << 0 << 300;
        // Four items are not enough for the page line, and the five records still read.
        QTest::newRow("one short") << records + "0,0,10,300\r\n" << false << 0 << 300;
        QTest::newRow("not a number") << records + "0,0,x,300,0\r\n" << false << 0 << 300;
    }
    void keepsPageChoicesAfterTheRecords()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, hasPage);
        QFETCH(int, paper);
        QFETCH(int, dpi);
        const auto records = parseSettingsFile(file);
        QVERIFY(records);
        // Every row must still give the fifth record, whatever happens to the page line.
        QCOMPARE(int(records->values[4]), -280);
        QCOMPARE(records->page.has_value(), hasPage);
        if (!hasPage)
            return;
        QCOMPARE(records->page->paper, paper);
        QCOMPARE(records->page->dpi, dpi);
        // Written back as it was read.
        QCOMPARE(formatSettings(*records).toUtf8(), file);
    }

    // Whatever start-up accepts, a save writes so that the next start-up reads the same.
    void survivesSaveAndRestart_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("firstLabel");
        const auto sjis = [](const QString& text) { return *encodeShiftJis(text); };
        QTest::newRow("quote inside an unquoted label")
            << QByteArray("a\"b；1,2,3,4,5") << QStringLiteral("a\"b；");
        QTest::newRow("quote ending an unquoted label")
            << QByteArray("ab\"；1,2,3,4,5") << QStringLiteral("ab\"；");
        // A doubled quote and a leading tab inside unquoted labels must also survive a save.
        QTest::newRow("quotes in every label")
            << QByteArray("a\"；1,b\"；2\r\nc\"\"；3,\td\"；4,e\"；5") << QStringLiteral("a\"；");
        QTest::newRow("comma inside quotes")
            << QByteArray("\"a,b；1\",2,3,4,5") << QStringLiteral("a,b；");
        QTest::newRow("line end and blanks inside quotes")
            << QByteArray("\"  a\r\nb；1\",2,3,4,5") << QStringLiteral("  a\r\nb；");
        QTest::newRow("Shift_JIS with a quote")
            << sjis(QStringLiteral("上\"余白；1,2,3,4,5")) << QStringLiteral("上\"余白；");
    }
    // settingsFileBytes returns bytes or leaves a reason in problem; rereading those bytes must
    // give the same labels, values and encoding.
    void survivesSaveAndRestart()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, firstLabel);
        const auto records = parseSettingsFile(file);
        QVERIFY(records);
        QCOMPARE(records->labels[0], firstLabel);
        QString problem;
        const auto saved = settingsFileBytes(*records, &problem);
        QVERIFY2(saved, qPrintable(problem));
        const auto restarted = parseSettingsFile(*saved);
        QVERIFY(restarted);
        QCOMPARE(restarted->labels, records->labels);
        QCOMPARE(restarted->values, records->values);
        QCOMPARE(int(restarted->encoding), int(records->encoding));
    }

    void refusesToSaveWhatWouldNotReadBack()
    {
        // Read as Shift_JIS because of the text after the fifth item; written alone, the
        // items are valid UTF-8 and would read back as other text.
        LayoutRecords records;
        records.labels = {"", "", "", "", QStringLiteral("ﾂ；")};
        records.values = {1, 2, 3, 4, 5};
        records.encoding = TextEncoding::ShiftJis;
        QString problem;
        QVERIFY(!settingsFileBytes(records, &problem));
        // The message names the item's position and its label with its value.
        QCOMPARE(problem, QStringLiteral("5 番目の項目「ﾂ；5」は書き込むと読み戻せません。"));
    }

    void skipsUtf8ByteOrderMark()
    {
        // The UTF-8 byte order mark is skipped, so the first label is empty rather than holding
        // the mark.
        const auto records = parseSettingsFile(QByteArray("\xEF\xBB\xBF") + "1,2,3,4,5");
        QVERIFY(records);
        QCOMPARE(records->labels[0], QString());
        QCOMPARE(int(records->values[0]), 1);
    }
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
