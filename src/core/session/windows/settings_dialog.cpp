/*
 * Builds the layout-settings form and moves five layout values between its combo boxes and the
 * module. showValues writes the values into the boxes, apply parses all five back as 16-bit
 * integers before handing them over, and restoreDefaults shows a fixed set. boxes() fixes one
 * order, so index i of a value, of a choice list in load and of a name label in apply all mean the
 * same box.
 */
#include "settings_dialog.h"

#include "base/numbers.h"
#include "forms/control_design.h"
#include "session/application.h"

namespace tavro {
namespace {

// Defaults in box order; they equal the values the design labels Label6 to Label10 show beside the
// boxes.
const Module1::LayoutValues Defaults = {720, 120, 350, 0, -280};

} // namespace

SettingsDialog::SettingsDialog(Application& app)
    : Form(app, QStringLiteral("Form7"), QStringLiteral("詳細設定")),
      Frame1(add<Frame>(QStringLiteral("Frame1"))), Label1(add<Label>(QStringLiteral("Label1"))),
      Combo1(add<ComboBox>(QStringLiteral("Combo1"))), Label6(add<Label>(QStringLiteral("Label6"))),
      Label2(add<Label>(QStringLiteral("Label2"))), Combo2(add<ComboBox>(QStringLiteral("Combo2"))),
      Label7(add<Label>(QStringLiteral("Label7"))), Label3(add<Label>(QStringLiteral("Label3"))),
      Combo3(add<ComboBox>(QStringLiteral("Combo3"))), Label8(add<Label>(QStringLiteral("Label8"))),
      Frame2(add<Frame>(QStringLiteral("Frame2"))), Label4(add<Label>(QStringLiteral("Label4"))),
      Combo4(add<ComboBox>(QStringLiteral("Combo4"))), Label9(add<Label>(QStringLiteral("Label9"))),
      Label5(add<Label>(QStringLiteral("Label5"))), Combo5(add<ComboBox>(QStringLiteral("Combo5"))),
      Label10(add<Label>(QStringLiteral("Label10"))),
      Command2(add<Button>(QStringLiteral("Command2"))),
      Command3(add<Button>(QStringLiteral("Command3"))),
      Command1(add<Button>(QStringLiteral("Command1"))), app_(app)
{
    setBorder(FormBorder::Fixed);
    setClientGeometry(45, 330, 3240, 4215);
    openAtDefaultPlace();

    // Frames first, since the next two calls pass them as the container of their controls.
    designControls({
        {Frame1, "組写真レイアウト仕様", {120, 120, 3015, 2055}},
        {Frame2, "見出レイアウト仕様", {120, 2280, 3015, 1335}},
    });
    // Each value's name, its box and the value the design shows beside it.
    designControls(
        {
            {Label1, "上余白", {120, 360, 855, 495}},
            {Combo1, "Combo1", {1200, 360, 975, 315}},
            {Label6, "720", {2280, 360, 495, 495}},
            {Label2, "横間隔", {120, 960, 855, 375}},
            {Combo2, "Combo2", {1200, 840, 975, 315}},
            {Label7, "120", {2280, 960, 495, 375}},
            {Label3, "縦間隔", {120, 1560, 855, 375}},
            {Combo3, "Combo3", {1200, 1440, 975, 315}},
            {Label8, "350", {2280, 1560, 495, 375}},
        },
        &Frame1);
    designControls(
        {
            {Label4, "横位置", {120, 360, 855, 375}},
            {Combo4, "Combo4", {1200, 360, 975, 315}},
            {Label9, "0", {2400, 480, 450, 375}},
            {Label5, "高位置", {120, 840, 735, 375}},
            {Combo5, "Combo5", {1200, 840, 975, 315}},
            {Label10, "  -280", {2280, 720, 450, 375}},
        },
        &Frame2);
    designControls({
        {Command2, "初期値呼出", {120, 3720, 1215, 375}},
        {Command3, "値保存", {1335, 3720, 975, 375}},
        {Command1, "ＯＫ", {2310, 3720, 735, 375}},
    });
}

void SettingsDialog::load()
{
    // One choice list per box, in boxes() order. The choices only offer values: apply reads each
    // box's text, whatever it holds.
    const std::array<QStringList, 5> lists = {
        QStringList{"400", "500", "720", "900", "1200", "1500", "1800", "2100", "2500"},
        QStringList{"0", "30", "50", "80", "120", "160", "200", "250", "350", "500", "700"},
        QStringList{"200", "250", "300", "350", "450", "600", "800", "1200"},
        QStringList{"-100", "-50", "0", "50", "100", "150", "200", "300", "400"},
        QStringList{"-400", "-360", "-320", "-280", "-240", "-150", "0", "50", "80", "120"},
    };
    const auto all = boxes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (const QString& item : lists[i])
            all[i]->addItem(item);
    }
}

std::array<ComboBox*, 5> SettingsDialog::boxes() const
{
    // Combo1 to Combo5 in the order of LayoutValues, of Label1 to Label5 in apply and of the lists
    // in load.
    return {&Combo1, &Combo2, &Combo3, &Combo4, &Combo5};
}

void SettingsDialog::showValues(const Module1::LayoutValues& values)
{
    const auto all = boxes();
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->setText(QString::number(values[i]));
}

void showSettingsDialog(Application& app)
{
    // Read before settingsDialog() fetches the dialog, so a dialog that has to be created gets the
    // values in force, while one already open keeps what its boxes show.
    const bool created = !app.isLoaded(7);
    SettingsDialog& dialog = app.settingsDialog();
    if (created)
        dialog.showValues(app.module().layoutValues());
    dialog.show();
}

void SettingsDialog::restoreDefaults()
{
    showValues(Defaults);
}

void SettingsDialog::apply()
{
    // Every box is checked before anything changes: a text that is not a 16-bit
    // integer keeps the dialog open and every value as it was.
    Module1::LayoutValues values{};
    const auto all = boxes();
    const std::array<Label*, 5> names = {&Label1, &Label2, &Label3, &Label4, &Label5};
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Example: "40000" or "abc" in Combo2 stops the loop here with a message naming Label2's
        // caption and the text, and the values already read are dropped.
        const auto value = tryInt16(all[i]->text());
        if (!value) {
            app_.message(
                QStringLiteral("「%1」の値「%2」は -32768 から 32767 までの整数ではありません。")
                    .arg(names[i]->caption(), all[i]->text()),
                QStringLiteral("メッセージ"));
            return;
        }
        values[i] = *value;
    }
    // Hidden only once all five boxes have parsed; the module then gets the whole set in one call.
    hide();
    app_.module().setLayoutValues(values);
}

} // namespace tavro
