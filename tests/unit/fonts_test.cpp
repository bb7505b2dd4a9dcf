#include "text/fonts.h"

#include <QTest>

using namespace tavro;

// The program's Windows font names map to installed fonts of the same kind, so that
// Japanese text renders; anything else is a font that does not exist.
class FontsTest : public QObject
{
    Q_OBJECT

private slots:
    void mapsProgramFontsByKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("gothic") << "ＭＳ ゴシック"
                                << "IPAGothic";
        QTest::newRow("proportional gothic") << "ＭＳ Ｐゴシック"
                                             << "IPAPGothic";
        QTest::newRow("UI gothic") << "MS UI Gothic"
                                   << "IPAPGothic";
        QTest::newRow("standard gothic") << "標準ゴシック"
                                         << "IPAGothic";
        QTest::newRow("mincho") << "ＭＳ 明朝"
                                << "IPAMincho";
        QTest::newRow("proportional mincho") << "ＭＳ Ｐ明朝"
                                             << "IPAPMincho";
        QTest::newRow("brush style falls to mincho") << "HG正楷書体-PRO"
                                                     << "IPAMincho";
        QTest::newRow("sans") << "MS Sans Serif"
                              << "DejaVu Sans";
        QTest::newRow("installed family by its own name") << "ipagothic"
                                                          << "IPAGothic";
    }
    void mapsProgramFontsByKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QCOMPARE(FontCatalog::installedFamily(name).value_or(QString()), family);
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
