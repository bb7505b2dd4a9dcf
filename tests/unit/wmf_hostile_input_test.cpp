// Metafiles as an attacker or a broken writer makes them: every bad size, count or
// index is a clean refusal or is ignored, never a crash, hang or huge allocation.
#include "platform/wmf/wmf_document.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using tavro::wmf::WmfDocument;

namespace {

QByteArray le16(int value)
{
    const auto v = quint16(value);
    QByteArray bytes;
    bytes.append(char(v & 0xFF));
    bytes.append(char(v >> 8));
    return bytes;
}

QByteArray le32(quint32 value)
{
    return le16(int(value & 0xFFFF)) + le16(int(value >> 16));
}

QByteArray words(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += le16(value);
    return bytes;
}

QByteArray record(quint16 function, QByteArray parameters)
{
    if (parameters.size() % 2)
        parameters += '\0';
    return le32(quint32(3 + parameters.size() / 2)) + le16(function) + parameters;
}

QByteArray header(int objects = 4)
{
    return words({1, 9, 0x0300}) + le32(0) + le16(objects) + le32(0) + le16(0);
}

QByteArray endRecord()
{
    return record(0x0000, {});
}

QByteArray metafile(const QByteArray& records)
{
    return header() + records + endRecord();
}

QByteArray placeable(int right, int bottom, int inch, int checksum)
{
    return le32(0x9AC6CDD7) + words({0, 0, 0, right, bottom, inch}) + le32(0) + le16(checksum);
}

// A window so the files have a frame, then the records under test.
QByteArray drawing(const QByteArray& records)
{
    return metafile(record(0x020C, words({100, 100})) + records);
}

QByteArray dibHeader(int width, int height, int bitCount, quint32 compression = 0,
                     quint32 colorsUsed = 0, quint32 headerSize = 40)
{
    return le32(headerSize) + le32(quint32(width)) + le32(quint32(height)) + words({1, bitCount}) +
           le32(compression) + le32(0) + le32(0) + le32(0) + le32(colorsUsed) + le32(0);
}

// A StretchDIB of a whole bitmap onto (0, 0, 10, 10).
QByteArray stretchDib(const QByteArray& bitmap)
{
    return record(0x0F43, le32(0x00CC0020) + words({0, 1, 1, 0, 0, 10, 10, 0, 0}) + bitmap);
}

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
    const QImage image = document.toImage(QSize(48, 48));
    QCOMPARE(image.size(), QSize(48, 48));
}

} // namespace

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
};

void WmfHostileInputTest::rejects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // part of the error message

    const QByteArray good = drawing(record(0x041B, words({50, 50, 10, 10})));
    QTest::newRow("empty") << QByteArray() << QStringLiteral("header truncated");
    QTest::newRow("header cut") << good.left(10) << QStringLiteral("header truncated");
    QTest::newRow("not a metafile type")
        << words({3, 9, 0x0300}) + good.mid(6) << QStringLiteral("not a metafile");
    QTest::newRow("header length wrong")
        << words({1, 8, 0x0300}) + good.mid(6) << QStringLiteral("not a metafile");
    QTest::newRow("placeable header cut")
        << placeable(100, 100, 96, 0).left(12) << QStringLiteral("placeable header truncated");
    QTest::newRow("placeable without inch")
        << placeable(100, 100, 0, 0) + good << QStringLiteral("no size");
    QTest::newRow("placeable without area")
        << placeable(0, 100, 96, 0) + good << QStringLiteral("no size");
    for (quint32 size : {0u, 1u, 2u})
        QTest::newRow(qPrintable(QStringLiteral("record of %1 words").arg(size)))
            << header() + le32(size) + le16(0x041B) + words({1, 2, 3, 4}) + endRecord()
            << QStringLiteral("too small");
    QTest::newRow("record past the end") << header() + le32(100) + le16(0x041B) + words({1, 2})
                                         << QStringLiteral("runs past the end");
    QTest::newRow("record size near 4 GiB")
        << header() + le32(0xFFFFFFFF) + le16(0x041B) + words({1, 2})
        << QStringLiteral("runs past the end");
    QTest::newRow("record header cut") << header() + record(0x041B, words({1, 2, 3, 4})) + le32(3)
                                       << QStringLiteral("record header truncated");
    QTest::newRow("rectangle too short")
        << drawing(record(0x041B, words({1, 2}))) << QStringLiteral("too short");
    QTest::newRow("polygon count past record")
        << drawing(record(0x0324, words({10, 0, 0, 5, 5}))) << QStringLiteral("points do not fit");
    QTest::newRow("polygon count negative")
        << drawing(record(0x0324, words({-1, 0, 0}))) << QStringLiteral("points do not fit");
    QTest::newRow("poly-polygon counts past record")
        << drawing(record(0x0538, words({2, 3, 30000, 0, 0, 1, 1, 2, 2})))
        << QStringLiteral("points do not fit");
    QTest::newRow("poly-polygon polygons past record")
        << drawing(record(0x0538, words({5000, 3, 3}))) << QStringLiteral("polygons do not fit");
    QTest::newRow("text longer than record")
        << drawing(record(0x0521, words({50}) + "abcd" + words({0, 0})))
        << QStringLiteral("does not fit");
    QTest::newRow("ext text longer than record")
        << drawing(record(0x0A32, words({0, 0, 500, 0}) + "abcd"))
        << QStringLiteral("does not fit");
    QTest::newRow("ext text rectangle cut")
        << drawing(record(0x0A32, words({0, 0, 2, 4, 1}))) << QStringLiteral("too short");
    QTest::newRow("font too short")
        << drawing(record(0x02FB, words({-12, 0}))) << QStringLiteral("too short");
    QTest::newRow("pen too short")
        << drawing(record(0x02FA, words({0}))) << QStringLiteral("too short");
    QTest::newRow("region scans past record")
        << drawing(record(0x06FF, words({0, 6, 0, 0, 0, 3, 2, 0, 0, 10, 10, 2, 0, 5})))
        << QStringLiteral("region scan");
    QTest::newRow("bitmap too wide")
        << drawing(
               stretchDib(dibHeader(20000, 1, 1) + QByteArray(8, '\0') + QByteArray(2504, '\xff')))
        << QStringLiteral("refused");
    QTest::newRow("bitmap too many pixels")
        << drawing(stretchDib(dibHeader(10000, 10000, 1) + QByteArray(8, '\0')))
        << QStringLiteral("refused");
    QTest::newRow("bitmap pixels past record")
        << drawing(stretchDib(dibHeader(8, 8, 24) + QByteArray(10, '\x7f')))
        << QStringLiteral("run past the record");
    QTest::newRow("bitmap top-down pixels past record")
        << drawing(stretchDib(dibHeader(8, -8, 32) + QByteArray(200, '\x7f')))
        << QStringLiteral("run past the record");
    QTest::newRow("bitmap bit count unknown")
        << drawing(stretchDib(dibHeader(2, 2, 7) + QByteArray(64, '\0')))
        << QStringLiteral("bit count");
    QTest::newRow("bitmap header size unknown")
        << drawing(stretchDib(dibHeader(2, 2, 24, 0, 0, 20) + QByteArray(64, '\0')))
        << QStringLiteral("header size");
    QTest::newRow("bitmap colour table too large")
        << drawing(stretchDib(dibHeader(2, 2, 8, 0, 1000) + QByteArray(64, '\0')))
        << QStringLiteral("colour table too large");
    QTest::newRow("bitmap colour table past record")
        << drawing(stretchDib(dibHeader(2, 2, 8, 0, 200) + QByteArray(64, '\0')))
        << QStringLiteral("colour table truncated");
    QTest::newRow("pattern brush bitmap cut")
        << drawing(record(0x0142, words({5, 0}) + dibHeader(4, 4, 24)))
        << QStringLiteral("run past the record");
}

void WmfHostileInputTest::rejects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    const auto document = WmfDocument::parse(bytes, &error);
    QVERIFY(!document);
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void WmfHostileInputTest::accepts_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray rectangle = record(0x041B, words({50, 50, 10, 10}));
    QTest::newRow("header and end only") << header() + endRecord();
    QTest::newRow("no end record") << header() + record(0x020C, words({100, 100})) + rectangle;
    QTest::newRow("bytes after the end record") << drawing(rectangle) + "trailing junk";
    QTest::newRow("unknown record") << drawing(record(0x0999, words({1, 2, 3})) + rectangle);
    QTest::newRow("object indices off the table")
        << drawing(record(0x012D, words({500})) + record(0x01F0, words({65535})) + rectangle);
    QTest::newRow("more objects than the header says")
        << header(0) + record(0x020C, words({100, 100})) +
               record(0x02FC, words({0, 0x00FF, 0, 0})) + record(0x02FC, words({0, 0xFF00, 0, 0})) +
               record(0x012D, words({1})) + rectangle + endRecord();
    QTest::newRow("restore without save")
        << drawing(record(0x0127, words({-1})) + record(0x0127, words({5})) + rectangle);
    QTest::newRow("window of no size")
        << metafile(record(0x020C, words({0, 0})) + record(0x020C, words({100, 100})) + rectangle);
    QTest::newRow("scale by zero") << drawing(record(0x0410, words({0, 1, 0, 1})) +
                                              record(0x0410, words({1, 0, 1, 0})) + rectangle);
    QTest::newRow("unsupported bitmap compression is skipped")
        << drawing(stretchDib(dibHeader(2, 2, 24, 4) + QByteArray(8, '\0') + "not a jpeg"));
    QTest::newRow("glyph-index text is skipped")
        << drawing(record(0x0A32, words({0, 0, 2, 0x10}) + "ab"));
    // Window 1 unit onto a viewport of 32767: everything drawn is enormous.
    QTest::newRow("extreme scale") << metafile(
        record(0x0103, words({8})) + record(0x020C, words({1, 1})) +
        record(0x020E, words({32767, 32767})) + record(0x02FA, words({1, 0, 0, 0, 0})) +
        record(0x012D, words({0})) +
        record(0x02FB, words({-32000, 0, 0, 0, 400}) + QByteArray(8, '\0') + "A") +
        record(0x012D, words({1})) + record(0x0418, words({32767, 32767, -32768, -32768})) +
        record(0x0521, words({3}) + "abc" + words({0, 0})));
}

void WmfHostileInputTest::accepts()
{
    QFETCH(QByteArray, bytes);
    QString error;
    const auto document = WmfDocument::parse(bytes, &error);
    QVERIFY2(document, qPrintable(error));
    QVERIFY(!document->naturalSize().isEmpty());
    drawAnyway(*document);
}

void WmfHostileInputTest::placeableChecksumIsNotRequired()
{
    const QByteArray body = metafile(record(0x041B, words({50, 50, 10, 10})));
    const auto document = WmfDocument::parse(placeable(1440, 720, 1440, 0x1234) + body);
    QVERIFY(document);
    QCOMPARE(document->naturalSize(), QSize(96, 48));
}

void WmfHostileInputTest::survivesTruncationAndMutation()
{
    // Every cut of every fixture, and random damage to each: whatever parses must draw.
    QRandomGenerator random(20240611);
    int accepted = 0;
    int refused = 0;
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
    QVERIFY(files.size() > 10);
    for (const QByteArray& file : files) {
        for (qsizetype length = 0; length < file.size(); ++length)
            tryBytes(file.left(length));
        for (int round = 0; round < 150; ++round) {
            QByteArray damaged = file;
            const int changes = 1 + int(random.bounded(4));
            for (int i = 0; i < changes; ++i) {
                const auto at = qsizetype(random.bounded(quint32(damaged.size())));
                // Sizes and counts hurt most with extreme values.
                static constexpr char extremes[] = {'\0', '\x01', '\x7f', '\x80', '\xff'};
                damaged[at] =
                    random.bounded(2) ? extremes[random.bounded(5)] : char(random.bounded(256));
            }
            tryBytes(damaged);
        }
    }
    QVERIFY(accepted > 0);
    QVERIFY(refused > 0);
}

QTEST_MAIN(WmfHostileInputTest)
#include "wmf_hostile_input_test.moc"
