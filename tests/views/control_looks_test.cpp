// How controls look on screen, checked on the pixels the widgets paint.

#include "form_snapshot.h"
#include "program_fixture.h"
#include "views/program_style.h"
#include "views/widgets/text_look.h"

#include "session/windows/main_window.h"

#include "forms/controls.h"
#include "text/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <optional>

using namespace tavro;
using namespace tavro::desktop;

class ControlLooksTest : public QObject
{
    Q_OBJECT

private slots:
    void graphicalButtonsAreFlatInTheirBackColour_data();
    void graphicalButtonsAreFlatInTheirBackColour();
    void textBoxesShowFiveDigitValuesWhole_data();
    void textBoxesShowFiveDigitValuesWhole();
    void theFolderUnderTheLastNameHeadingShowsWhole();
    void theProgramStyleDrawsFusionsStandardIcons_data();
    void theProgramStyleDrawsFusionsStandardIcons();
    void textGivenNoFontIsInTheMenusFace();
};

namespace {

// The columns holding dark ink in `area` of `image`, from first to last.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area)
{
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 96) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

void ControlLooksTest::graphicalButtonsAreFlatInTheirBackColour_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("colour");
    for (const QString& style : QStyleFactory::keys()) {
        const QByteArray name = style.toUtf8();
        QTest::newRow(name + " 選択決定") << style << "Command7" << QColor(192, 255, 255);
        QTest::newRow(name + " 上移動") << style << "Command3" << QColor(192, 192, 255);
        QTest::newRow(name + " 原点") << style << "Command5" << QColor(192, 192, 255);
    }
}

void ControlLooksTest::graphicalButtonsAreFlatInTheirBackColour()
{
    QFETCH(QString, style);
    QFETCH(QString, button);
    QFETCH(QColor, colour);
    RunningProgram program;
    QWidget* widget = program.widget("Form1", button.toLatin1().constData());
    QVERIFY(widget);
    const std::unique_ptr<QStyle> look(QStyleFactory::create(style));
    widget->setStyle(look.get());

    // The face is one colour from its top row to its bottom row, inside the bevel,
    // pressed or not.
    for (const bool pressed : {false, true}) {
        static_cast<QAbstractButton*>(widget)->setDown(pressed);
        const QImage face = widget->grab().toImage();
        const int inset = 2;
        for (const int y : {inset, face.height() / 2, face.height() - 1 - inset})
            for (const int x : {inset + 1, face.width() - 1 - inset})
                QCOMPARE(face.pixelColor(x, y), colour);
        for (int x = inset + 1; x < face.width() - 1 - inset; ++x) {
            QCOMPARE(face.pixelColor(x, inset + 1), colour);
            QCOMPARE(face.pixelColor(x, face.height() - 1 - inset), colour);
        }
    }
    widget->setStyle(nullptr);
}

void ControlLooksTest::textBoxesShowFiveDigitValuesWhole_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    for (const QString& style : QStyleFactory::keys()) {
        const QByteArray name = style.toUtf8();
        // The cell sizes: 12000 is the widest the size menu gives, 32767 the widest any.
        QTest::newRow(name + " 横 12000") << style << "Text1"
                                          << "12000";
        QTest::newRow(name + " 縦 12000") << style << "Text2"
                                          << "12000";
        QTest::newRow(name + " 横 32767") << style << "Text1"
                                          << "32767";
    }
}

void ControlLooksTest::textBoxesShowFiveDigitValuesWhole()
{
    QFETCH(QString, style);
    QFETCH(QString, box);
    QFETCH(QString, value);
    RunningProgram program;
    auto& text = static_cast<TextBox&>(*program.app->mainWindow().findControl(box));
    auto* edit = qobject_cast<QLineEdit*>(program.widget("Form1", qPrintable(box)));
    QVERIFY(edit);
    const std::unique_ptr<QStyle> look(QStyleFactory::create(style));
    edit->setStyle(look.get());
    text.setText(value);
    program.settle();

    // The value's ink in the box is as wide as the value drawn alone in the font the box
    // shows it in: nothing is cut off at either edge.
    const QImage shown = edit->grab().toImage();
    const auto [first, last] = inkColumns(shown, shown.rect().adjusted(3, 3, -3, -3));
    QImage alone(shown.width() * 2, shown.height(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        painter.setFont(edit->font());
        painter.setPen(Qt::black);
        painter.drawText(alone.rect(), Qt::AlignCenter, value);
    }
    const auto [aloneFirst, aloneLast] = inkColumns(alone, alone.rect());
    QVERIFY(first >= 0);
    QVERIFY2(last - first >= aloneLast - aloneFirst - 1,
             qPrintable(QStringLiteral("%1 of %2 columns")
                            .arg(last - first + 1)
                            .arg(aloneLast - aloneFirst + 1)));
    // Still a readable size.
    const QFont design = controlFont(text, TwipsScale::of(program.app->mainWindow()));
    QVERIFY(QFontInfo(edit->font()).pixelSize() * 5 >= QFontInfo(design).pixelSize() * 3);
    edit->setStyle(nullptr);
}

void ControlLooksTest::theFolderUnderTheLastNameHeadingShowsWhole()
{
    RunningProgram program;
    MainWindow& main = program.app->mainWindow();
    // What 「フォルダー呼出」 shows: a long folder, nothing placed from it yet.
    main.Label4.setCaption(QStringLiteral("/home/user/写真/二〇二四年/旅行の写真フォルダー"));
    const QImage shown = snapshotForm(main);
    const TwipsScale scale = TwipsScale::of(main);
    const QRect folder = scale.pixelRect(main.Label4.left(), main.Label4.top(), main.Label4.width(),
                                         main.Label4.height());
    // Every stretch of the path a tenth of its width long has ink in it: no box lies over
    // any part of it.
    const int stretch = folder.width() / 10;
    for (int left = folder.left(); left + stretch <= folder.right(); left += stretch) {
        const auto [first, last] =
            inkColumns(shown, QRect(left, folder.top(), stretch, folder.height()));
        QVERIFY2(first >= 0, qPrintable(QStringLiteral("no ink at x %1").arg(left)));
    }
    // Beside it, where the name of a placed picture goes, the window shows its own colour.
    const QPoint beside(folder.right() + 20, folder.center().y());
    QCOMPARE(shown.pixelColor(beside), toQColor(main.backColor()));

    // Once a picture is placed its name follows the folder.
    main.Label5.setCaption(QStringLiteral("/hills.jpg"));
    main.keepNameBesideFolder();
    QCOMPARE(main.Label5.left(), main.Label4.left() + main.Label4.width());
    main.Label4.setCaption(QStringLiteral("/home"));
    QCOMPARE(main.Label5.left(), main.Label4.left() + main.Label4.width());
}

QTEST_MAIN(ControlLooksTest)
#include "control_looks_test.moc"

void ControlLooksTest::theProgramStyleDrawsFusionsStandardIcons_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("which");
    QTest::addColumn<qreal>("pixelRatio");
    QTest::newRow("folder") << QStyle::SP_DirIcon << qreal(1);
    QTest::newRow("folder, twice the pixels") << QStyle::SP_DirIcon << qreal(2);
    QTest::newRow("parent folder") << QStyle::SP_FileDialogToParent << qreal(1);
    QTest::newRow("menu bar extension") << QStyle::SP_ToolBarHorizontalExtensionButton << qreal(1);
}

// Icons looked up on first use look as the ones Fusion gives at once.
void ControlLooksTest::theProgramStyleDrawsFusionsStandardIcons()
{
    QFETCH(QStyle::StandardPixmap, which);
    QFETCH(qreal, pixelRatio);
    const std::unique_ptr<QStyle> program(createProgramStyle());
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon ours = program->standardIcon(which);
    const QIcon theirs = fusion->standardIcon(which);
    QVERIFY(!ours.isNull());
    QCOMPARE(ours.actualSize(QSize(16, 16)), theirs.actualSize(QSize(16, 16)));
    QCOMPARE(ours.pixmap(QSize(16, 16), pixelRatio).toImage(),
             theirs.pixmap(QSize(16, 16), pixelRatio).toImage());

    QImage drawn(32, 32, QImage::Format_ARGB32_Premultiplied);
    QImage expected = drawn;
    for (auto [icon, image] : {std::pair{&ours, &drawn}, std::pair{&theirs, &expected}}) {
        image->fill(Qt::transparent);
        QPainter painter(image);
        icon->paint(&painter, QRect(8, 8, 16, 16));
    }
    QCOMPARE(drawn, expected);
}

// The toolkit's own dialogs speak in the menus' face: a label given no font draws its
// Japanese and Latin text as one in the menus' font does, not in the toolkit's default.
void ControlLooksTest::textGivenNoFontIsInTheMenusFace()
{
    const auto drawn = [](const std::optional<QFont>& font) {
        QLabel label(QStringLiteral("ファイルを開く Open"));
        if (font)
            label.setFont(*font);
        label.resize(240, 24);
        return label.grab().toImage();
    };
    const QImage toolkitDefault = drawn(std::nullopt);
    const QFont before = QApplication::font();
    useMenuFaceByDefault(96);
    const QImage givenNoFont = drawn(std::nullopt);
    QApplication::setFont(before);

    QCOMPARE(givenNoFont, drawn(FontCatalog::qfont(MenuFont, 96)));
    QVERIFY(givenNoFont != toolkitDefault);
}
