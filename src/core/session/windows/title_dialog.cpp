/*
 * Lays out the album title dialog and moves the title's text and font between it and the sheet
 * window. The constructor only places and styles the controls. load() fills both font lists, picks
 * the defaults and copies the sheet title's caption and back colour into the text box, so the
 * dialog opens on the current title. applyFontTo reads whatever text the two combos hold when it
 * is called and writes it onto a label.
 */
#include "title_dialog.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/sheet_window.h"

namespace tavro {
namespace {

// The default name is itself an entry of FontNames, and the default size "16" is an entry of
// FontSizes, so the opening choice matches a list item.
const QString DefaultFontName = QStringLiteral("標準ゴシック");
const QString DefaultFontSize = QStringLiteral("16");

// Sizes are held as text because the combo holds strings; applyFontTo parses the combo's text back
// into a number.
const QStringList FontSizes = {QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                               QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("24"),
                               QStringLiteral("28"), QStringLiteral("32"), QStringLiteral("36"),
                               QStringLiteral("40"), QStringLiteral("50")};

const QStringList FontNames = {
    QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("ＭＳ Ｐ明朝"),
    QStringLiteral("標準ゴシック"),     QStringLiteral("標準明朝"),
    QStringLiteral("ＭＳ ゴシック"),    QStringLiteral("ＭＳ 明朝"),
    QStringLiteral("HGP創英角ｺﾞｼｯｸUB"), QStringLiteral("HGP創英角ﾎﾟｯﾌﾟ体"),
    QStringLiteral("HG正楷書体-PRO"),   QStringLiteral("HG丸ｺﾞｼｯｸM-PRO")};

} // namespace

TitleDialog::TitleDialog(Application& app)
    : Form(app, QStringLiteral("Form6"), QStringLiteral("組写真アルバム題名入力")),
      Text1(add<TextBox>(QStringLiteral("Text1"))), Label3(add<Label>(QStringLiteral("Label3"))),
      Combo2(add<ComboBox>(QStringLiteral("Combo2"))), Label2(add<Label>(QStringLiteral("Label2"))),
      Combo1(add<ComboBox>(QStringLiteral("Combo1"))),
      Command1(add<Button>(QStringLiteral("Command1"))), app_(app)
{
    setBorder(FormBorder::Fixed);
    setClientGeometry(45, 330, 4350, 1755);
    openAtDefaultPlace();
    // The dialog and both combos share one font and the two labels share another; the text box
    // alone gets a larger, bold font.
    const FontSpec dialogFont{QStringLiteral("ＭＳ Ｐゴシック"), 9.75, false};
    const FontSpec labelFont{QStringLiteral("ＭＳ ゴシック"), 9.75, false};
    setFont(dialogFont);

    // The text box spans the dialog's width above two rows, one at top 720 and one at top 1200;
    // the button sits on the second row, right of Combo1, whose right edge is 1800 + 1455 = 3255,
    // short of the button's left at 3360.
    Text1.setGeometry(240, 120, 3855, 495);
    Text1.setFont({QStringLiteral("ＭＳ ゴシック"), 15.75, true});

    Label3.setCaption(QStringLiteral("フォント集類"));
    Label3.setGeometry(240, 720, 1575, 255);
    Label3.setFont(labelFont);

    Combo2.setGeometry(1800, 720, 2295, 315);
    Combo2.setFont(dialogFont);

    Label2.setCaption(QStringLiteral("フォントサイズ"));
    Label2.setGeometry(240, 1200, 1575, 255);
    Label2.setFont(labelFont);

    Combo1.setGeometry(1800, 1200, 1455, 315);
    Combo1.setFont(dialogFont);

    Command1.setCaption(QStringLiteral("ＯＫ"));
    Command1.setGeometry(3360, 1200, 735, 375);
    Command1.setFont(dialogFont);
}

void TitleDialog::load()
{
    for (const QString& size : FontSizes)
        Combo1.addItem(size);
    // The defaults are set only after the items are added, so the combos open showing a value that
    // is in their lists.
    Combo1.setText(DefaultFontSize);
    for (const QString& name : FontNames)
        Combo2.addItem(name);
    Combo2.setText(DefaultFontName);

    // The sheet window's Label1 is the album title; copying its back colour lets the text box show
    // the text on the title's own background.
    const Label& title = app_.sheetWindow().Label1;
    Text1.setBackColor(title.backColor());
    Text1.setText(title.caption());
}

void TitleDialog::applyFontTo(Label& title) const
{
    // The size is applied before the name, so if the name then fails, the new size is already on
    // the label; applyTitleDialog catches the PlatformError.
    const auto size = parseNumber(Combo1.text());
    if (!size)
        throw PlatformError(QStringLiteral("font size \"%1\" is not a number").arg(Combo1.text()));
    title.setFontSize(static_cast<float>(*size));
    title.setFontName(Combo2.text());
}

} // namespace tavro
