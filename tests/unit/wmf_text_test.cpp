// Text in metafiles: bytes decoded by the font's charset, and text drawn where and
// as the records say.
#include "codecs/wmf/wmf_document.h"
#include "codecs/wmf/wmf_text_decoder.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

using tavro::wmf::TextDecoder;
using tavro::wmf::WmfDocument;

namespace {

// Every face a fixture asks for resolves to this font, so the output can be compared with text
// drawn directly.
const QString Gothic = QStringLiteral("IPAGothic");

// Gives nullopt when the fixture cannot be opened or does not parse. Each face name the document
// resolves is appended to faces when that list is given.
std::optional<WmfDocument> loadWithGothic(const QString& name, QStringList* faces = nullptr)
{
    QFile file(QStringLiteral(TAVRO_TEST_DATA "/wmf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto document = WmfDocument::parse(file.readAll());
    if (document)
        document->setFontResolver([faces](const QString& face) {
            if (faces)
                faces->append(face);
            return Gothic;
        });
    return document;
}

QImage whiteImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QFont gothic(int pixels)
{
    QFont font(Gothic);
    font.setPixelSize(pixels);
    return font;
}

// Pixels whose colour differs clearly between two images of one size.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The red, green and blue differences are summed, and only a total above 96 counts, so
            // small antialiasing shifts at glyph edges are tolerated.
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                96)
                ++count;
        }
    return count;
}

// The bounding box of dark pixels within `area`.
QRect inkIn(const QImage& image, const QRect& area)
{
    // Starts as an empty rectangle and grows to take in each pixel darker than gray 128; it stays
    // empty when the area has no such pixel.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

class WmfTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesByCharset_data();
    void decodesByCharset();
    void shiftJisLineDrawsTheDecodedText();
    void advancesOpaqueRectAndAnsiText();
    void alignsToTheReferencePoint_data();
    void alignsToTheReferencePoint();
    void escapementTurnsTheText();
    void updateCurrentPositionContinuesTheLine();
};

void WmfTextTest::initTestCase()
{
    // Every check compares against this font's metrics, so without it the whole class is skipped.
    if (!QFontDatabase::families().contains(Gothic))
        QSKIP("IPAGothic is not installed");
}

void WmfTextTest::decodesByCharset_data()
{
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("byteCounts"); // bytes of each character

    // Charset 128 is Shift_JIS; the kanji here take 2 bytes each.
    QTest::newRow("shift_jis kanji")
        << 128 << QByteArray("\x93\xfa\x96\x7b") << "日本" << QList<int>{2, 2};
    QTest::newRow("shift_jis ascii and half-width kana")
        << 128 << QByteArray("A\xb1") << "Aｱ" << QList<int>{1, 1};
    QTest::newRow("shift_jis windows extension")
        << 128 << QByteArray("\x87\x40") << "①" << QList<int>{2};
    // A lead byte with nothing after it becomes one replacement character covering 1 byte.
    QTest::newRow("shift_jis lone lead byte at the end")
        << 128 << QByteArray("a\x93") << "a\uFFFD" << QList<int>{1, 1};
    // A bad trail byte is not swallowed: the lead byte alone becomes the replacement, and the
    // space decodes on its own.
    QTest::newRow("shift_jis bad trail byte")
        << 128 << QByteArray("\x81\x20") << "\uFFFD " << QList<int>{1, 1};
    QTest::newRow("ansi is windows-1252")
        << 0 << QByteArray("Caf\xe9 \x80") << "Café €" << QList<int>{1, 1, 1, 1, 1, 1};
    QTest::newRow("default is windows-1252")
        << 1 << QByteArray("\x93x\x94") << "“x”" << QList<int>{1, 1, 1};
    QTest::newRow("russian") << 204 << QByteArray("\xc0\xff") << "Ая" << QList<int>{1, 1};
}

void WmfTextTest::decodesByCharset()
{
    QFETCH(int, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QList<int>, byteCounts);
    TextDecoder decoder;
    const std::vector<TextDecoder::Character> characters = decoder.decode(bytes, charset);
    QString decoded;
    QList<int> counts;
    int offset = 0;
    for (const auto& character : characters) {
        decoded += character.text;
        counts.append(character.byteCount);
        // Characters must tile the input: each offset equals the sum of the byte counts before it.
        QCOMPARE(character.byteOffset, offset);
        offset += character.byteCount;
    }
    QCOMPARE(decoded, text);
    QCOMPARE(counts, byteCounts);
}

void WmfTextTest::shiftJisLineDrawsTheDecodedText()
{
    QStringList faces;
    const auto document = loadWithGothic(QStringLiteral("text_shift_jis.wmf"), &faces);
    QVERIFY(document);
    const QImage rendered = document->toImage(QSize(400, 100));
    QVERIFY(faces.contains(QStringLiteral("ＭＳ ゴシック"))); // face name decoded too

    // The same string, font and place drawn directly: top-aligned at (10, 20).
    QImage expected = whiteImage(QSize(400, 100));
    {
        QPainter painter(&expected);
        // The same hints are used for the direct drawing, so its edges can match the player's
        // output within the small count allowed below.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = gothic(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Top alignment at y 20 puts the baseline one ascent lower.
        painter.drawText(QPointF(10, 20 + QFontMetricsF(font, &expected).ascent()),
                         QStringLiteral("日本語のテキスト"));
    }
    const QRect ink = inkIn(expected, expected.rect());
    // Over 250 pixels of ink shows the font really drew the glyphs, so two nearly blank images
    // could not pass the comparison.
    QVERIFY(ink.width() > 250);
    // Fewer than 20 clearly different pixels out of 40000.
    QVERIFY2(differingPixels(rendered, expected) < 20,
             qPrintable(QString::number(differingPixels(rendered, expected))));
}

void WmfTextTest::advancesOpaqueRectAndAnsiText()
{
    // "Café" in Windows-1252, one letter each 60 units, on an opaque yellow rectangle
    // that also clips.
    const auto document = loadWithGothic(QStringLiteral("text_ansi_dx.wmf"));
    QVERIFY(document);
    const QImage rendered = document->toImage(QSize(300, 100));

    QImage expected = whiteImage(QSize(300, 100));
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The opaque rectangle covers (10, 10) to (290, 90).
        painter.fillRect(QRect(10, 10, 280, 80), QColor(255, 255, 0));
        const QFont font = gothic(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The text is top-aligned at y 30.
        const double baseline = 30 + QFontMetricsF(font, &expected).ascent();
        const QString text = QStringLiteral("Café");
        // Each letter is drawn alone at x 20, 80, 140 and 200, following the record's own advances
        // rather than the font's.
        for (int i = 0; i < text.size(); ++i)
            painter.drawText(QPointF(20 + 60 * i, baseline), text.mid(i, 1));
    }
    QVERIFY2(differingPixels(rendered, expected) < 20,
             qPrintable(QString::number(differingPixels(rendered, expected))));
}

void WmfTextTest::alignsToTheReferencePoint_data()
{
    // The fixture writes "Tgy" at (200, 50 + 100 * row); check where its ink lies.
    QTest::addColumn<int>("row");
    QTest::newRow("left, top") << 0;
    QTest::newRow("right, top") << 1;
    QTest::newRow("center, baseline") << 2;
    QTest::newRow("left, bottom") << 3;
}

void WmfTextTest::alignsToTheReferencePoint()
{
    QFETCH(int, row);
    const auto document = loadWithGothic(QStringLiteral("text_alignment.wmf"));
    QVERIFY(document);
    const QImage image = document->toImage(QSize(400, 400));
    // Each line of the fixture has its own 100-pixel band.
    const QRect ink = inkIn(image, QRect(0, row * 100, 400, 100));
    QVERIFY(!ink.isEmpty());
    const int x = 200;
    const int y = 50 + row * 100;
    switch (row) {
    case 0:
        // Left-aligned ink starts within 8 pixels right of the point, which allows for side
        // bearing; top-aligned ink starts within 12 pixels below it.
        QVERIFY(ink.left() >= x && ink.left() < x + 8);
        QVERIFY(ink.top() >= y && ink.top() < y + 12);
        break;
    case 1:
        // With right alignment, the ink ends within 8 pixels left of x.
        QVERIFY(ink.right() < x && ink.right() > x - 8);
        QVERIFY(ink.top() >= y && ink.top() < y + 12);
        break;
    case 2:
        QVERIFY(std::abs(ink.center().x() - x) <= 4);
        QVERIFY(ink.top() < y - 15); // capital above the baseline
        QVERIFY(ink.bottom() > y);   // descenders below it
        break;
    case 3:
        QVERIFY(ink.left() >= x && ink.left() < x + 8);
        // Bottom alignment puts the lowest ink, the descenders, within 12 pixels above y.
        QVERIFY(ink.bottom() < y && ink.bottom() > y - 12);
        break;
    }
}

void WmfTextTest::escapementTurnsTheText()
{
    const auto document = loadWithGothic(QStringLiteral("text_rotated.wmf"));
    QVERIFY(document);
    const QImage image = document->toImage(QSize(400, 400));
    // The whole image is searched, because turned text has no band of its own.
    const QRect ink = inkIn(image, image.rect());
    QVERIFY(ink.height() > 3 * ink.width());        // runs up, not across
    QVERIFY(ink.bottom() <= 352);                   // from the reference point upwards
    QVERIFY(ink.left() >= 20 && ink.right() <= 52); // baseline on the right of the glyphs
}

void WmfTextTest::updateCurrentPositionContinuesTheLine()
{
    // "AB" + "CD" from the current position ink the same span as "ABCD" at once.
    const auto document = loadWithGothic(QStringLiteral("text_current_position.wmf"));
    QVERIFY(document);
    const QImage image = document->toImage(QSize(300, 140));
    // The top 70 rows hold the two pieces, and the lower 70 rows the whole string.
    const QRect pieces = inkIn(image, QRect(0, 0, 300, 70));
    const QRect whole = inkIn(image, QRect(0, 70, 300, 70));
    // More than 60 pixels of width shows text was drawn before the edges are compared; the far
    // edge is allowed 2 pixels, where the continued position may round.
    QVERIFY(whole.width() > 60);
    QVERIFY(std::abs(pieces.left() - whole.left()) <= 1);
    QVERIFY(std::abs(pieces.right() - whole.right()) <= 2);
}

QTEST_MAIN(WmfTextTest)
#include "wmf_text_test.moc"
