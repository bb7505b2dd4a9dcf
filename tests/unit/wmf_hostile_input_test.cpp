// Metafiles as an attacker or a broken writer makes them: every bad size, count or
// index is a clean refusal or is ignored, never a crash, hang or huge allocation.
#include "codecs/wmf/wmf_document.h"
#include "codecs/wmf/wmf_parser.h"
#include "codecs/wmf/wmf_player.h"
#include "hostile/hostile_files.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using tavro::wmf::Refusal;
using tavro::wmf::WmfDocument;

namespace {

using namespace tavro::test;

QList<QByteArray> fixtureFiles()
{
    QList<QByteArray> files;
    const QDir folder(QStringLiteral(TAVRO_TEST_DATA "/wmf"));
    for (const QString& name : folder.entryList({QStringLiteral("*.wmf")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.append(file.readAll());
    }
    return files;
}

// What an accepted file must still survive: being drawn.
void drawAnyway(const WmfDocument& document)
{
    // A 48 x 48 target keeps each drawing cheap; a null image has a size of 0 x 0, so this
    // comparison also fails when drawing returned nothing.
    const QImage image = document.toImage(QSize(48, 48));
    QCOMPARE(image.size(), QSize(48, 48));
}

} // namespace

// Each slot ending in _data fills a table of rows, and QtTest runs the slot of the same name
// without that suffix once per row.
class WmfHostileInputTest : public QObject
{
    Q_OBJECT

private slots:
    void rejects_data();
    void rejects();
    void accepts_data();
    void accepts();
    void placeableChecksumIsNotRequired();
    void survivesTruncationAndMutation();
    void refusesWhatCostsTooMuch_data();
    void refusesWhatCostsTooMuch();
    void stopsADrawingPastItsBudget();
    void copiesBeyondTheBitmapFindBlack_data();
    void copiesBeyondTheBitmapFindBlack();
    void oversizedPatternIsNotDrawnWith();
    void hostileFilesStillDraw_data();
    void hostileFilesStillDraw();
};

void WmfHostileInputTest::rejects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // part of the error message

    // A whole file with one rectangle record; later rows keep everything after its first 6 bytes
    // and put three header words of their own in front.
    const QByteArray good = wmfDrawing(wmfRecord(0x041B, words({50, 50, 10, 10})));
    QTest::newRow("empty") << QByteArray() << QStringLiteral("header truncated");
    QTest::newRow("header cut") << good.left(10) << QStringLiteral("header truncated");
    // The three words are the metafile type, the header size in words and the version; type 3 is
    // neither of the two kinds the format defines.
    QTest::newRow("not a metafile type")
        << words({3, 9, 0x0300}) + good.mid(6) << QStringLiteral("not a metafile");
    // Type 1 is a valid kind, but the header must say 9 words, and 8 is one short, so the file is
    // again not a metafile.
    QTest::newRow("header length wrong")
        << words({1, 8, 0x0300}) + good.mid(6) << QStringLiteral("not a metafile");
    // 12 bytes is short of the 22 that a placeable header takes in the format.
    QTest::newRow("placeable header cut")
        << wmfPlaceable(100, 100, 96, 0).left(12) << QStringLiteral("placeable header truncated");
    // Zero units per inch leaves no way to turn the bounds into a size; the next row does the same
    // with a zero width.
    QTest::newRow("placeable without inch")
        << wmfPlaceable(100, 100, 0, 0) + good << QStringLiteral("no size");
    QTest::newRow("placeable without area")
        << wmfPlaceable(0, 100, 96, 0) + good << QStringLiteral("no size");
    // Every record begins with a 32-bit size in words and a 16-bit function, 3 words in all, so a
    // size of 0, 1 or 2 cannot even cover its own header.
    for (quint32 size : {0u, 1u, 2u})
        QTest::newRow(qPrintable(QStringLiteral("record of %1 words").arg(size)))
            << wmfHeader() + le32(size) + le16(0x041B) + words({1, 2, 3, 4}) + wmfEnd()
            << QStringLiteral("too small");
    // 100 words is 200 bytes, but only the function word and 4 bytes follow the size.
    QTest::newRow("record past the end") << wmfHeader() + le32(100) + le16(0x041B) + words({1, 2})
                                         << QStringLiteral("runs past the end");
    // 0xFFFFFFFF words no longer fits 32 bits once doubled to bytes; the row expects the same
    // refusal as a plain overlong size.
    QTest::newRow("record size near 4 GiB")
        << wmfHeader() + le32(0xFFFFFFFF) + le16(0x041B) + words({1, 2})
        << QStringLiteral("runs past the end");
    // After one whole record, le32(3) gives only 4 of the 6 bytes that a record header needs.
    QTest::newRow("record header cut")
        << wmfHeader() + wmfRecord(0x041B, words({1, 2, 3, 4})) + le32(3)
        << QStringLiteral("record header truncated");
    // A rectangle needs four coordinate words; this one has two.
    QTest::newRow("rectangle too short")
        << wmfDrawing(wmfRecord(0x041B, words({1, 2}))) << QStringLiteral("too short");
    // The first word counts 10 points, which need 20 words, but only 4 words follow.
    QTest::newRow("polygon count past record")
        << wmfDrawing(wmfRecord(0x0324, words({10, 0, 0, 5, 5})))
        << QStringLiteral("points do not fit");
    // A count of -1 is refused with the same reason as a count that is too large.
    QTest::newRow("polygon count negative")
        << wmfDrawing(wmfRecord(0x0324, words({-1, 0, 0}))) << QStringLiteral("points do not fit");
    // Two polygons of 3 and 30000 points need 60006 words of points, and only 6 words follow the
    // counts.
    QTest::newRow("poly-polygon counts past record")
        << wmfDrawing(wmfRecord(0x0538, words({2, 3, 30000, 0, 0, 1, 1, 2, 2})))
        << QStringLiteral("points do not fit");
    // 5000 polygons need 5000 count words before any point, but the record holds only 2 more
    // words.
    QTest::newRow("poly-polygon polygons past record")
        << wmfDrawing(wmfRecord(0x0538, words({5000, 3, 3})))
        << QStringLiteral("polygons do not fit");
    // The length word asks for 50 bytes of text; only 4 letters and two position words follow.
    QTest::newRow("text longer than record")
        << wmfDrawing(wmfRecord(0x0521, words({50}) + "abcd" + words({0, 0})))
        << QStringLiteral("does not fit");
    // The third word, 500, is the string length, and only 4 bytes of text follow the options word.
    QTest::newRow("ext text longer than record")
        << wmfDrawing(wmfRecord(0x0A32, words({0, 0, 500, 0}) + "abcd"))
        << QStringLiteral("does not fit");
    // Option 4 asks for a clipping rectangle of four words after the options, but only one word is
    // there.
    QTest::newRow("ext text rectangle cut")
        << wmfDrawing(wmfRecord(0x0A32, words({0, 0, 2, 4, 1}))) << QStringLiteral("too short");
    // Two words, far less than the fixed part of a font record.
    QTest::newRow("font too short")
        << wmfDrawing(wmfRecord(0x02FB, words({-12, 0}))) << QStringLiteral("too short");
    // One word, where a pen needs a style, a width and a colour.
    QTest::newRow("pen too short")
        << wmfDrawing(wmfRecord(0x02FA, words({0}))) << QStringLiteral("too short");
    // The region's header announces scans whose data runs beyond the 14 words given.
    QTest::newRow("region scans past record")
        << wmfDrawing(wmfRecord(0x06FF, words({0, 6, 0, 0, 0, 3, 2, 0, 0, 10, 10, 2, 0, 5})))
        << QStringLiteral("region scan");
    // At 1 bit per pixel, a 20000-pixel row takes 625 32-bit words, or 2500 bytes. The 8 zero
    // bytes are a two-entry colour table, and 2504 bytes cover the row, so only the width can
    // cause this refusal.
    QTest::newRow("bitmap too wide")
        << wmfDrawing(
               stretchDib(dibHeader(20000, 1, 1) + QByteArray(8, '\0') + QByteArray(2504, '\xff')))
        << QStringLiteral("refused");
    // 10000 x 10000 is 10^8 pixels. No pixel data is given, and the expected reason shows that the
    // size is refused before any data is missed.
    QTest::newRow("bitmap too many pixels")
        << wmfDrawing(stretchDib(dibHeader(10000, 10000, 1) + QByteArray(8, '\0')))
        << QStringLiteral("refused");
    // 8 x 8 at 24 bits is 8 rows of 24 bytes, 192 bytes in all; 10 are given.
    QTest::newRow("bitmap pixels past record")
        << wmfDrawing(stretchDib(dibHeader(8, 8, 24) + QByteArray(10, '\x7f')))
        << QStringLiteral("run past the record");
    // A negative height means rows run top-down. It still counts as 8 rows of 32 bytes, 256 bytes,
    // against the 200 given.
    QTest::newRow("bitmap top-down pixels past record")
        << wmfDrawing(stretchDib(dibHeader(8, -8, 32) + QByteArray(200, '\x7f')))
        << QStringLiteral("run past the record");
    // The format defines no depth of 7 bits per pixel.
    QTest::newRow("bitmap bit count unknown")
        << wmfDrawing(stretchDib(dibHeader(2, 2, 7) + QByteArray(64, '\0')))
        << QStringLiteral("bit count");
    // The sixth argument sets the bitmap header's own size to 20, a length no bitmap header has.
    QTest::newRow("bitmap header size unknown")
        << wmfDrawing(stretchDib(dibHeader(2, 2, 24, 0, 0, 20) + QByteArray(64, '\0')))
        << QStringLiteral("header size");
    // 1000 colours is more than an 8-bit bitmap can index, which is 256.
    QTest::newRow("bitmap colour table too large")
        << wmfDrawing(stretchDib(dibHeader(2, 2, 8, 0, 1000) + QByteArray(64, '\0')))
        << QStringLiteral("colour table too large");
    // 200 colours at 4 bytes each need 800 bytes, and 64 follow the header.
    QTest::newRow("bitmap colour table past record")
        << wmfDrawing(stretchDib(dibHeader(2, 2, 8, 0, 200) + QByteArray(64, '\0')))
        << QStringLiteral("colour table truncated");
    // A 4 x 4 pattern at 24 bits needs 4 rows of 12 bytes, but the record ends right after the
    // bitmap header.
    QTest::newRow("pattern brush bitmap cut")
        << wmfDrawing(wmfRecord(0x0142, words({5, 0}) + dibHeader(4, 4, 24)))
        << QStringLiteral("run past the record");
}

void WmfHostileInputTest::rejects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    const auto document = WmfDocument::parse(bytes, &error);
    QVERIFY(!document);
    // A refusal gives an empty result; the row's reason only has to appear somewhere in the error
    // text, and the whole text is printed when it does not.
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void WmfHostileInputTest::accepts_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray rectangle = wmfRecord(0x041B, words({50, 50, 10, 10}));
    // A file with no drawing records must still parse and report a size.
    QTest::newRow("header and end only") << wmfHeader() + wmfEnd();
    // The bytes simply stop after the rectangle, and parsing must accept that end as it stands.
    QTest::newRow("no end record")
        << wmfHeader() + wmfRecord(0x020C, words({100, 100})) + rectangle;
    // Whatever follows the end record is ignored.
    QTest::newRow("bytes after the end record") << wmfDrawing(rectangle) + "trailing junk";
    // An unknown function is skipped using its size, and the rectangle after it is still read.
    QTest::newRow("unknown record") << wmfDrawing(wmfRecord(0x0999, words({1, 2, 3})) + rectangle);
    // Selecting slot 500 and deleting slot 65535 both refer to empty slots and are ignored.
    QTest::newRow("object indices off the table") << wmfDrawing(
        wmfRecord(0x012D, words({500})) + wmfRecord(0x01F0, words({65535})) + rectangle);
    // The header declares zero objects, yet two brushes are made and the second is selected, so
    // the table must hold more than the header says.
    QTest::newRow("more objects than the header says")
        << wmfHeader(0) + wmfRecord(0x020C, words({100, 100})) +
               wmfRecord(0x02FC, words({0, 0x00FF, 0, 0})) +
               wmfRecord(0x02FC, words({0, 0xFF00, 0, 0})) + wmfRecord(0x012D, words({1})) +
               rectangle + wmfEnd();
    // Restoring the last saved state (-1) and state 5 when nothing was ever saved.
    QTest::newRow("restore without save")
        << wmfDrawing(wmfRecord(0x0127, words({-1})) + wmfRecord(0x0127, words({5})) + rectangle);
    // A 0 x 0 window comes before a usable 100 x 100 one.
    QTest::newRow("window of no size") << wmfFile(wmfRecord(0x020C, words({0, 0})) +
                                                  wmfRecord(0x020C, words({100, 100})) + rectangle);
    // Two scalings that put zeros among the numerator and denominator words, in both positions.
    QTest::newRow("scale by zero")
        << wmfDrawing(wmfRecord(0x0410, words({0, 1, 0, 1})) +
                      wmfRecord(0x0410, words({1, 0, 1, 0})) + rectangle);
    // An unsupported compression followed by junk data: the bitmap is passed over while the file
    // still parses.
    QTest::newRow("unsupported bitmap compression is skipped")
        << wmfDrawing(stretchDib(dibHeader(2, 2, 24, 4) + QByteArray(8, '\0') + "not a jpeg"));
    // Option 0x10 marks the string as glyph indices, which the row expects to be skipped rather
    // than refused.
    QTest::newRow("glyph-index text is skipped")
        << wmfDrawing(wmfRecord(0x0A32, words({0, 0, 2, 0x10}) + "ab"));
    // Offsets add up past 32 bits.
    QTest::newRow("origins offset without end")
        << wmfDrawing(wmfRecord(0x020F, words({32767, 32767})).repeated(70000) +
                      wmfRecord(0x0211, words({-32768, -32768})).repeated(70000) + rectangle);
    // Window 1 unit onto a viewport of 32767: everything drawn is enormous.
    QTest::newRow("extreme scale") << wmfFile(
        wmfRecord(0x0103, words({8})) + wmfRecord(0x020C, words({1, 1})) +
        wmfRecord(0x020E, words({32767, 32767})) + wmfRecord(0x02FA, words({1, 0, 0, 0, 0})) +
        wmfRecord(0x012D, words({0})) +
        wmfRecord(0x02FB, words({-32000, 0, 0, 0, 400}) + QByteArray(8, '\0') + "A") +
        wmfRecord(0x012D, words({1})) + wmfRecord(0x0418, words({32767, 32767, -32768, -32768})) +
        wmfRecord(0x0521, words({3}) + "abc" + words({0, 0})));
}

void WmfHostileInputTest::accepts()
{
    QFETCH(QByteArray, bytes);
    QString error;
    const auto document = WmfDocument::parse(bytes, &error);
    QVERIFY2(document, qPrintable(error));
    // Even with a degenerate window, or with none set at all, an accepted file reports a size that
    // is not empty.
    QVERIFY(!document->naturalSize().isEmpty());
    drawAnyway(*document);
}

void WmfHostileInputTest::placeableChecksumIsNotRequired()
{
    const QByteArray body = wmfFile(wmfRecord(0x041B, words({50, 50, 10, 10})));
    // 1440 x 720 units at 1440 per inch is 1 x 0.5 inch, which is 96 x 48 pixels at 96 per inch.
    // The checksum 0x1234 is not computed from the header and must not cause a refusal.
    const auto document = WmfDocument::parse(wmfPlaceable(1440, 720, 1440, 0x1234) + body);
    QVERIFY(document);
    QCOMPARE(document->naturalSize(), QSize(96, 48));
}

void WmfHostileInputTest::survivesTruncationAndMutation()
{
    // Every cut of every fixture, and random damage to each: whatever parses must draw.
    QRandomGenerator random(20240611);
    int accepted = 0;
    int refused = 0;
    // No error string is asked for. An accepted document is sized and drawn small, so only a
    // crash, a hang or a huge allocation could fail this test.
    auto tryBytes = [&](const QByteArray& bytes) {
        const auto document = WmfDocument::parse(bytes);
        if (!document) {
            ++refused;
            return;
        }
        ++accepted;
        document->naturalSize();
        document->toImage(QSize(24, 24));
    };
    const QList<QByteArray> files = fixtureFiles();
    // Requiring more than ten fixtures keeps the test from passing trivially when the folder is
    // missing or empty.
    QVERIFY(files.size() > 10);
    for (const QByteArray& file : files) {
        // Every prefix of the file, from 0 bytes up to one byte short of the whole.
        for (qsizetype length = 0; length < file.size(); ++length)
            tryBytes(file.left(length));
        // 150 damaged copies of each file, each with 1 to 4 bytes overwritten; the fixed seed
        // makes every run damage the same bytes.
        for (int round = 0; round < 150; ++round) {
            QByteArray damaged = file;
            const int changes = 1 + int(random.bounded(4));
            for (int i = 0; i < changes; ++i) {
                // Positions may repeat, so fewer bytes than changes may end up different.
                const auto at = qsizetype(random.bounded(quint32(damaged.size())));
                // Sizes and counts hurt most with extreme values.
                static constexpr char extremes[] = {'\0', '\x01', '\x7f', '\x80', '\xff'};
                // Half the time the new byte is one of the extremes, otherwise any of the 256
                // values.
                damaged[at] =
                    random.bounded(2) ? extremes[random.bounded(5)] : char(random.bounded(256));
            }
            tryBytes(damaged);
        }
    }
    // Both paths must be taken at least once: a drawing that was tried and a refusal that was met.
    QVERIFY(accepted > 0);
    QVERIFY(refused > 0);
}

void WmfHostileInputTest::refusesWhatCostsTooMuch_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refusal");
    // Too many records is a refusal for complexity, not for damage.
    QTest::newRow("more records than a file may have")
        << hostileFile("wmf-records.wmf") << int(Refusal::TooComplex);
    // The bitmap's header is checked against what the file has left before it is made.
    QTest::newRow("run-length bitmap past the budget")
        << hostileFile("wmf-run-length-bitmap.wmf") << int(Refusal::TooLarge);
    // Several bitmaps are charged against one budget, so their sum is what gets them refused.
    QTest::newRow("run-length bitmaps past the budget together")
        << hostileFile("wmf-run-length-bitmaps.wmf") << int(Refusal::TooLarge);
    // A cut header still counts as malformed, which keeps damage apart from cost in the reported
    // reason.
    QTest::newRow("broken, not costly") << wmfHeader().left(10) << int(Refusal::Malformed);
}

void WmfHostileInputTest::refusesWhatCostsTooMuch()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, refusal);
    QString error;
    Refusal why = Refusal::Malformed;
    // The third argument receives the reason, and the casts let QCOMPARE match it against the int
    // column.
    QVERIFY(!WmfDocument::parse(bytes, &error, &why));
    QCOMPARE(int(why), refusal);
}

void WmfHostileInputTest::stopsADrawingPastItsBudget()
{
    // Rasterizing is counted before each shape: at a tile's size and larger, this polygon
    // alone is more than a drawing may cost, and is not drawn at all.
    const auto spikes = WmfDocument::parse(hostileFile("wmf-polygon-32000-spikes.wmf"));
    QVERIFY(spikes);
    // At both 320 and 1000 pixels, the result is a null image and stopped is set.
    for (const QSize size : {QSize(320, 320), QSize(1000, 1000)}) {
        bool stopped = false;
        QVERIFY(spikes->toImage(size, &stopped).isNull());
        QVERIFY(stopped);
    }
    // Time is counted between records: with none left, the first record is not played.
    QString error;
    // The parser and player are used directly here, so that play can be given a time budget of
    // zero.
    const auto file =
        tavro::wmf::parseMetafile(wmfDrawing(wmfRecord(0x041B, words({9, 9, 1, 1}))), &error);
    QVERIFY(file);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A plain mapping and an identity transform, drawing onto the whole 10 x 10 image.
    tavro::wmf::Player player(painter, tavro::wmf::ViewMapping::forPlain(), QTransform(),
                              QRectF(image.rect()), 4, {});
    // With no time left, play returns false before the first record is played.
    QVERIFY(!player.play(file->commands, std::chrono::milliseconds(0)));
    // The painter is ended before the pixels are read, so all painting is finished first.
    painter.end();
    // The rectangle's words give 1 to 9 on both axes, so white at (5, 5) shows it was not drawn.
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
}

void WmfHostileInputTest::copiesBeyondTheBitmapFindBlack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("row"); // pixels along the middle: K black, R red, W white
    // A red 2 x 2 bitmap copied from a 6 x 6 source around it onto 60 x 60 pixels.
    const QByteArray red = dibHeader(2, 2, 24) + QByteArray("\0\0\xff\0\0\xff\0\0", 8).repeated(2);
    // Makes a 60 x 60 window and one stretch copy of the bitmap onto all of it. The words run in
    // the record's reversed order: colour usage, then the source's height, width, y and x, then
    // the destination's height, width, y and x.
    auto copy = [&](int x, int y, int width, int height) {
        return wmfFile(wmfRecord(0x020C, words({60, 60})) +
                       wmfRecord(0x0F43, le32(0x00CC0020) +
                                             words({0, height, width, y, x, 60, 60, 0, 0}) + red));
    };
    // A source from -2 to 4 holds the bitmap's columns 0 to 2 at 2 to 4 of 6, which stretches to
    // pixels 20 to 40. The samples at 25 and 35 are red, and the rest are black.
    QTest::newRow("around the bitmap") << copy(-2, -2, 6, 6) << QByteArray("KKRRKK");
    // Starting at 4 with a width of -6 spans the same columns mirrored, so the red stays in the
    // middle.
    QTest::newRow("mirrored") << copy(4, -2, -6, 6) << QByteArray("KKRRKK");
    // Source columns 2 to 8 lie wholly right of the bitmap's 0 to 2, so nothing red is copied.
    QTest::newRow("beside the bitmap") << copy(2, 0, 6, 2) << QByteArray("KKKKKK");
    // As large as a source may be: 1 x 1 red in a corner of 32767 x 32767.
    QTest::newRow("from a source of 32767 x 32767")
        << copy(0, 0, 32767, 32767) << QByteArray("KKKKKK");
    // Mirrored, the span runs from 32766 down to -1.
    QTest::newRow("from a mirrored source of 32767 x 32767")
        << copy(32766, 32766, -32767, -32767) << QByteArray("KKKKKK");
}

void WmfHostileInputTest::copiesBeyondTheBitmapFindBlack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, row);
    const auto document = WmfDocument::parse(bytes);
    QVERIFY(document);
    const QImage image = document->toImage(QSize(60, 60));
    QByteArray seen;
    // Samples the middle row at x = 5, 15, ..., 55, one letter for each 10-pixel band; any colour
    // other than the three gives '?'.
    for (int x = 5; x < 60; x += 10) {
        const QColor colour = image.pixelColor(x, 30);
        seen += colour == Qt::black   ? 'K'
                : colour == Qt::red   ? 'R'
                : colour == Qt::white ? 'W'
                                      : '?';
    }
    QCOMPARE(seen, row);
}

void WmfHostileInputTest::oversizedPatternIsNotDrawnWith()
{
    // A blue brush, then a pattern of 4096 x 4096: selecting the pattern keeps the blue.
    const QByteArray blue = wmfRecord(0x02FC, words({0}) + le32(0xFF0000) + words({0}));
    // The fourth and fifth arguments give compression 1 and two colours, and the compressed data
    // is only two bytes. The 4096 x 4096 pattern is therefore accepted when parsed, but too large
    // to be drawn with.
    const QByteArray pattern = wmfRecord(0x0142, words({5, 0}) + dibHeader(4096, 4096, 8, 1, 2) +
                                                     QByteArray("\0\0\0\0\xff\xff\xff\0", 8) +
                                                     QByteArray::fromHex("0001"));
    // The blue brush is made and selected, then the pattern is made and selected as the second
    // object, then a 100 x 100 area at the origin is filled with the selected brush.
    const auto document = WmfDocument::parse(
        wmfDrawing(blue + wmfRecord(0x012D, words({0})) + pattern + wmfRecord(0x012D, words({1})) +
                   wmfRecord(0x061D, le32(0x00F00021) + words({100, 100, 0, 0}))));
    QVERIFY(document);
    // Blue in the middle shows that the fill used the earlier brush.
    QCOMPARE(document->toImage(QSize(20, 20)).pixelColor(10, 10), QColor(Qt::blue));
}

void WmfHostileInputTest::hostileFilesStillDraw_data()
{
    QTest::addColumn<QString>("name");
    // These fixtures must parse and draw to the end without stopping, not merely avoid a crash.
    for (const char* name : {"wmf-copy-beyond-bitmap.wmf", "wmf-mirrored-copy-beyond-bitmap.wmf",
                             "wmf-pattern-4096.wmf", "wmf-saved-states.wmf", "wmf-object-table.wmf",
                             "wmf-polygon-star.wmf"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void WmfHostileInputTest::hostileFilesStillDraw()
{
    QFETCH(QString, name);
    QString error;
    const auto document = WmfDocument::parse(hostileFile(name), &error);
    QVERIFY2(document, qPrintable(error));
    // stopped starts as true, so the last check proves that toImage cleared it.
    bool stopped = true;
    QVERIFY(!document->toImage(QSize(160, 160), &stopped).isNull());
    QVERIFY(!stopped);
}

QTEST_MAIN(WmfHostileInputTest)
#include "wmf_hostile_input_test.moc"
