/*
 * Shows the page settings for printing and PDF export. load() fills the paper, orientation and
 * resolution lists, then showChoices copies the application's current page choices into the boxes.
 * confirm runs readBoxes, which reports the first invalid box in a message and returns nothing. On
 * success, confirm stores the choices in the application, saves them, sets accepted_ and hides the
 * dialog; cancel hides it with accepted_ cleared.
 */
#include "page_dialog.h"

#include "base/numbers.h"
#include "forms/control_design.h"
#include "session/application.h"
#include "session/settings_file.h"

#include <algorithm>

namespace tavro {
namespace {

// These strings both fill Combo2 and are compared with its text in readBoxes, so one value serves
// both uses.
const QString Portrait = QStringLiteral("縦");
const QString Landscape = QStringLiteral("横");
// What the margins must leave of the paper's shorter side, so a page still holds a row.
constexpr double MinPrintableMm = 20;

} // namespace

PageDialog::PageDialog(Application& app)
    : Form(app, QStringLiteral("Form9"), QStringLiteral("印刷の設定")),
      Label1(add<Label>(QStringLiteral("Label1"))), Combo1(add<ComboBox>(QStringLiteral("Combo1"))),
      Label2(add<Label>(QStringLiteral("Label2"))), Combo2(add<ComboBox>(QStringLiteral("Combo2"))),
      Label3(add<Label>(QStringLiteral("Label3"))), Text1(add<TextBox>(QStringLiteral("Text1"))),
      Label4(add<Label>(QStringLiteral("Label4"))), Combo3(add<ComboBox>(QStringLiteral("Combo3"))),
      Check1(add<CheckBox>(QStringLiteral("Check1"))),
      Command1(add<Button>(QStringLiteral("Command1"))),
      Command2(add<Button>(QStringLiteral("Command2"))), app_(app)
{
    setBorder(FormBorder::Fixed);
    setClientGeometry(45, 330, 4350, 2880);
    openAtDefaultPlace();
    const FontSpec dialogFont{QStringLiteral("ＭＳ Ｐゴシック"), 9.75, false};
    setFont(dialogFont);
    designControls(
        {
            {Label1, "用紙", {240, 240, 1575, 255}},
            {Combo1, nullptr, {1800, 240, 2295, 315}, "印刷する用紙の大きさです。"},
            {Label2, "用紙の向き", {240, 720, 1575, 255}},
            {Combo2, nullptr, {1800, 720, 1455, 315}, "用紙を縦に置くか横に置くかです。"},
            {Label3, "余白(mm)", {240, 1200, 1575, 255}},
            {Text1,
             nullptr,
             {1800, 1200, 1455, 315},
             "用紙の四辺に空ける余白です（ミリメートル）。"},
            {Label4, "解像度(dpi)", {240, 1680, 1575, 255}},
            {Combo3,
             nullptr,
             {1800, 1680, 1455, 315},
             "写真を印刷する細かさです。大きいほど鮮明になり、ファイルも大きくなります。"},
            {Check1,
             "ページ番号を付ける",
             {240, 2100, 2535, 315},
             "各ページの下にページ番号を印刷します。"},
            {Command1,
             "ＯＫ",
             {2040, 2400, 975, 375},
             "この設定で続けます。設定は次回も使われます。"},
            {Command2,
             "キャンセル",
             {3120, 2400, 975, 375},
             "印刷やPDFへの書き出しを取りやめます。"},
        },
        dialogFont);
}

void PageDialog::load()
{
    // The papers are listed in the order of Papers, so an entry's position matches its paper
    // index.
    for (int i = 0; i < int(Papers.size()); ++i)
        Combo1.addItem(paperName(i));
    Combo2.addItem(Portrait);
    Combo2.addItem(Landscape);
    for (int dpi : PrintResolutions)
        Combo3.addItem(QString::number(dpi));
    showChoices();
}

void PageDialog::showChoices()
{
    const PageChoices choices = app_.pageChoices();
    Combo1.setText(paperName(choices.paper));
    Combo2.setText(choices.landscape ? Landscape : Portrait);
    Text1.setText(QString::number(choices.marginMm));
    Combo3.setText(QString::number(choices.dpi));
    Check1.setValue(choices.pageNumbers ? 1 : 0);
    // Every showing starts unaccepted, even after an earlier OK.
    accepted_ = false;
}

std::optional<PageChoices> PageDialog::readBoxes()
{
    PageChoices choices;
    const auto paper = paperIndex(Combo1.text());
    const QString orientation = Combo2.text().trimmed();
    // Text that does not parse as a number gives no value and falls into the error branches below.
    const auto margin = tryInt16(Text1.text().trimmed());
    const auto dpi = tryInt16(Combo3.text().trimmed());
    // The checks run paper, orientation, resolution and then margin, and only the first problem
    // found is shown.
    QString problem;
    if (!paper) {
        problem = QStringLiteral("用紙を一覧から選んでください。");
    } else if (orientation != Portrait && orientation != Landscape) {
        problem = QStringLiteral("用紙の向きは「縦」か「横」を選んでください。");
    } else if (!dpi || std::find(PrintResolutions.begin(), PrintResolutions.end(), *dpi) ==
                           PrintResolutions.end()) {
        problem = QStringLiteral("解像度は 150, 300, 600 dpi のどれかを選んでください。");
    } else {
        choices.paper = *paper;
        choices.landscape = orientation == Landscape;
        choices.dpi = *dpi;
        choices.pageNumbers = Check1.isTicked();
        // paper and landscape are set first because paperSizeMm is read from choices.
        const QSizeF paperMm = choices.paperSizeMm();
        // For a paper whose shorter side is 210 mm, (210 − 20) / 2 gives a limit of 95, which is
        // then clamped to 0..MaxMarginMm. A paper shorter than 20 mm gives a limit of 0.
        const double widest = (std::min(paperMm.width(), paperMm.height()) - MinPrintableMm) / 2;
        const int limit = std::clamp(int(widest), 0, MaxMarginMm);
        if (!margin || *margin < 0 || *margin > limit)
            problem = QStringLiteral("余白は 0 から %1 mm までの数で入力してください。").arg(limit);
        else
            choices.marginMm = *margin;
    }
    // On any problem nothing is returned, so a partly filled choices never reaches the
    // application.
    if (!problem.isEmpty()) {
        app_.message(problem, QStringLiteral("印刷の設定"));
        return std::nullopt;
    }
    return choices;
}

void PageDialog::confirm()
{
    const auto choices = readBoxes();
    if (!choices)
        return;
    app_.setPageChoices(*choices);
    // Remembered even when the file cannot be written: its message has said so.
    savePageChoices(app_);
    // accepted_ is set only after the choices are stored and saved, and hiding comes last.
    accepted_ = true;
    hide();
}

void PageDialog::cancel()
{
    // The application's page choices are left as they were.
    accepted_ = false;
    hide();
}

} // namespace tavro
