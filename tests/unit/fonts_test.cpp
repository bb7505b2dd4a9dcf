#include "text/fonts.h"

#include <QRawFont>
#include <QTest>

#include <algorithm>

using namespace tavro;

namespace {

// The pixels a glyph's coverage map puts ink on.
int inkedPixels(const QImage& glyph)
{
    const QImage coverage = glyph.convertToFormat(QImage::Format_Alpha8);
    int inked = 0;
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* row = coverage.constScanLine(y);
        inked += static_cast<int>(
            std::count_if(row, row + coverage.width(), [](uchar alpha) { return alpha > 0; }));
    }
    return inked;
}

} // namespace

// The program's Windows font names draw with installed fonts that hold their glyphs and
// keep the pitch of the font they stand for; anything else is a font that does not exist.
class FontsTest : public QObject
{
    Q_OBJECT

private slots:
    void windowsNamesDrawTheirText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fixedPitch");
        const QString japanese = QStringLiteral("組写真アルバム");
        QTest::newRow("gothic") << "ＭＳ ゴシック" << japanese << true;
        QTest::newRow("proportional gothic") << "ＭＳ Ｐゴシック" << japanese << false;
        QTest::newRow("UI gothic") << "MS UI Gothic" << japanese << false;
        QTest::newRow("standard gothic") << "標準ゴシック" << japanese << true;
        QTest::newRow("mincho") << "ＭＳ 明朝" << japanese << true;
        QTest::newRow("proportional mincho") << "ＭＳ Ｐ明朝" << japanese << false;
        QTest::newRow("brush style") << "HG正楷書体-PRO" << japanese << true;
        QTest::newRow("sans") << "MS Sans Serif"
                              << "Label" << false;
        QTest::newRow("installed family by its own name") << "ipagothic" << japanese << true;
    }
    void windowsNamesDrawTheirText()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, fixedPitch);
        QVERIFY(FontCatalog::exists(name));
        // The font itself, without the fallback to other fonts that drawing text has: each
        // character has a glyph of its own that puts ink on pixels, distinct characters
        // distinct glyphs (not one box for all).
        const QRawFont font = QRawFont::fromFont(FontCatalog::qfont({name, 18, false}, 96));
        QVERIFY(font.isValid());
        const QList<quint32> glyphs = font.glyphIndexesForString(text);
        QCOMPARE(glyphs.size(), text.size());
        QList<QImage> drawn;
        for (quint32 glyph : glyphs) {
            QVERIFY2(glyph != 0, qPrintable(name + QStringLiteral(" has no glyph")));
            const QImage ink = font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
            QVERIFY(inkedPixels(ink) > 0);
            drawn.append(ink);
        }
        QVERIFY(drawn.first() != drawn.at(1));
        // A fixed-pitch font ("ＭＳ ゴシック") gives narrow and wide letters one width.
        const auto advances =
            font.advancesForGlyphIndexes(font.glyphIndexesForString(QStringLiteral("iW")));
        QCOMPARE(qFuzzyCompare(advances[0].x(), advances[1].x()), fixedPitch);
    }

    void unknownNamesAreNoFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("made up") << "存在しないフォント";
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
    }
    void unknownNamesAreNoFont()
    {
        QFETCH(QString, name);
        QVERIFY(!FontCatalog::exists(name));
    }

    void measuresJapaneseText()
    {
        const FontSpec gothic{QStringLiteral("ＭＳ ゴシック"), 18, true};
        const QSizeF title =
            FontCatalog::textSize(QStringLiteral("アルバム一覧表示"), gothic, 15, 15);
        const QSizeF half = FontCatalog::textSize(QStringLiteral("アルバム"), gothic, 15, 15);
        // Eight full-width characters at 24 px are about 192 px, i.e. 2880 twips.
        QVERIFY(title.width() > 2500 && title.width() < 3300);
        QVERIFY(title.width() > 1.8 * half.width());
        QVERIFY(title.height() >= 24 * 15);
    }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
