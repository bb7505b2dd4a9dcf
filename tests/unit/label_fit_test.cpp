// Labels sized to their text show every glyph of it, and labels of a fixed size wrap
// without cutting a word: checked on the pixels the label painter draws.

#include "quiet_services.h"

#include "app/program.h"
#include "forms/controls.h"
#include "forms/element_painter.h"
#include "forms/twips_scale.h"
#include "session/windows/settings_dialog.h"

#include <QPainter>
#include <QTest>

using namespace tavro;

namespace {

const TwipsScale Scale{15, 15};

struct LabelForm : Form
{
    explicit LabelForm(FormHost& host) : Form(host, QStringLiteral("Form9"), QString()) {}
    Label& label(const QString& name) { return add<Label>(name); }
};

struct Fixture
{
    QuietServices quiet;
    Program app{quiet.services};
    LabelForm form{app};
};

// The label alone on white, in an image `size` pixels large whose corner is the
// label's own corner.
QImage paintAlone(const Label& label, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect box = Scale.pixelRect(label.left(), label.top(), label.width(), label.height());
    painter.translate(-box.topLeft());
    paintLabel(painter, label, QRectF(box), Scale.dotsPerInch());
    return image;
}

// Where the caption may ink: the box less its frame.
QRect textArea(const Label& label)
{
    const QRect box = Scale.pixelRect(label.left(), label.top(), label.width(), label.height());
    const QRect area(QPoint(0, 0), box.size());
    return label.borderStyle() == BorderStyle::Single ? area.adjusted(1, 1, -1, -1) : area;
}

} // namespace

class LabelFitTest : public QObject
{
    Q_OBJECT

private slots:
    void sizedLabelsShowTheirWholeText_data();
    void sizedLabelsShowTheirWholeText();
    void fixedLabelsWrapWithoutCuttingAWord();
};

void LabelFitTest::sizedLabelsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("size");
    const struct
    {
        const char* name;
        bool bold;
    } fonts[] = {{"ＭＳ ゴシック", false}, {"標準ゴシック", true},   {"ＭＳ Ｐゴシック", false},
                 {"ＭＳ 明朝", true},      {"MS Sans Serif", false}, {"MS UI Gothic", true}};
    for (const auto& font : fonts)
        for (const double size : {8.25, 9.0, 9.75, 11.25, 14.0, 18.0, 24.0, 33.0, 40.0, 50.0})
            QTest::addRow("%s%s %g", font.name, font.bold ? " bold" : "", size)
                << QString::fromUtf8(font.name) << font.bold << size;
}

void LabelFitTest::sizedLabelsShowTheirWholeText()
{
    QFETCH(QString, font);
    QFETCH(bool, bold);
    QFETCH(double, size);
    const QStringList texts = {"My Album 2024",      "アルバム一覧表示", "  -280",
                               "最終表示ファイル名", "  N0. 12",         "Wj/gy|_AV",
                               "写真 2024年 夏",     "二行の\n見出し"};
    Fixture f;
    Label& fitted = f.form.label(QStringLiteral("Fitted"));
    Label& reference = f.form.label(QStringLiteral("Reference"));
    for (Label* label : {&fitted, &reference}) {
        label->setBackStyle(BackStyle::Transparent);
        label->setFont({font, size, bold});
        // A corner off the pixel grid, as a centred title has.
        label->setGeometry(3442, 50, 0, 0);
    }
    fitted.setAutoSize(true);
    for (const BorderStyle border : {BorderStyle::None, BorderStyle::Single}) {
        for (const QString& text : texts) {
            for (Label* label : {&fitted, &reference}) {
                label->setBorderStyle(border);
                label->setCaption(text);
            }
            // The same text in a box far larger than it needs.
            reference.setGeometry(3442, 50, 1200 * 15, 200 * 15);
            const QImage roomy = paintAlone(reference, QSize(1200, 200));
            const QImage shown = paintAlone(fitted, QSize(1200, 200));
            const QRect area = textArea(fitted);
            const QRect roomyArea = textArea(reference);
            for (int y = roomyArea.top(); y <= roomyArea.bottom(); ++y) {
                for (int x = roomyArea.left(); x <= roomyArea.right(); ++x) {
                    const QRgb wanted = roomy.pixel(x, y);
                    const QRgb seen = area.contains(x, y) ? shown.pixel(x, y) : qRgb(255, 255, 255);
                    if (wanted != seen)
                        QFAIL(qPrintable(
                            QStringLiteral("\"%1\"%2: pixel (%3, %4) of %5 x %6")
                                .arg(text, border == BorderStyle::Single ? " framed" : "")
                                .arg(x)
                                .arg(y)
                                .arg(area.width())
                                .arg(area.height())));
                }
            }
        }
    }
}

void LabelFitTest::fixedLabelsWrapWithoutCuttingAWord()
{
    // The settings dialog's "  -280" is wider than its box: the number goes whole to the
    // second line, the blanks before it stay on the first.
    Fixture f;
    const Label& hint = f.app.settingsDialog().Label10;
    QCOMPARE(hint.caption(), QStringLiteral("  -280"));
    Label& number = f.form.label(QStringLiteral("Number"));
    number.setFont(hint.font());
    number.setBackColor(hint.backColor());
    number.setCaption(QStringLiteral("-280"));
    const double lineHeight =
        QFontMetricsF(FontCatalog::qfont(hint.font(), Scale.dotsPerInch())).height();

    const QRect box = Scale.pixelRect(hint.left(), hint.top(), hint.width(), hint.height());
    const QImage shown = paintAlone(hint, box.size());
    // The number alone, one line down, in a box wide enough for it.
    QImage wanted(box.size(), QImage::Format_RGB32);
    wanted.fill(toQColor(hint.backColor()));
    {
        QPainter painter(&wanted);
        painter.setClipRect(QRect(QPoint(0, 0), box.size()));
        number.setGeometry(0, lineHeight * 15, 400 * 15, 100 * 15);
        paintLabel(painter, number, QRectF(0, lineHeight, 400, 100), Scale.dotsPerInch());
    }
    QCOMPARE(shown, wanted);
}

QTEST_MAIN(LabelFitTest)
#include "label_fit_test.moc"
