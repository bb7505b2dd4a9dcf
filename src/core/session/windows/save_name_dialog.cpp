/*
 * Builds and lays out the save-name form, then fills it for each showing. load and showFolder put
 * the save folder in Label2 and list its pictures in File1. takeListedName copies a name picked in
 * the list into Text1, where the name to save under is typed. The controls are created in the
 * member initialiser in declaration order, so every reference is bound before the body sets
 * captions and geometry.
 */
#include "save_name_dialog.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/picture_file_pattern.h"

namespace tavro {

SaveNameDialog::SaveNameDialog(Application& app)
    : Form(app, QStringLiteral("Form8"), QStringLiteral("保存ファイル名入力")),
      Label1(add<Label>(QStringLiteral("Label1"))), Label2(add<Label>(QStringLiteral("Label2"))),
      Label6(add<Label>(QStringLiteral("Label6"))), File1(add<FileList>(QStringLiteral("File1"))),
      Label3(add<Label>(QStringLiteral("Label3"))), Text1(add<TextBox>(QStringLiteral("Text1"))),
      Label4(add<Label>(QStringLiteral("Label4"))),
      Command1(add<Button>(QStringLiteral("Command1"))),
      Label5(add<Label>(QStringLiteral("Label5"))),
      Timer1(add<TimerControl>(QStringLiteral("Timer1"))), app_(app)
{
    setBorder(FormBorder::Fixed);
    setCloseBox(false);
    setClientGeometry(60, 345, 3480, 3600);
    // Design table for the six labels: caption, then left, top, width and height in twips; Label2
    // starts empty because showFolder fills it.
    const struct
    {
        Label& label;
        const char* text;
        Twips left, top, width, height;
    } labels[] = {
        {Label1, "指定フォルダ", 0, 120, 1575, 255},
        {Label2, "", 1680, 120, 3015, 255},
        {Label6, "既存ファイル名リスト", 0, 480, 2115, 315},
        {Label3, "保存ファイル名", 0, 1920, 1695, 255},
        {Label4, "例：  gr3.bmp", 60, 2460, 1635, 255},
        {Label5,
         "これから保存します。しばらく時間がかかりますが，このまましばらくお待ちください。・・・・"
         "・",
         0, 2940, 3435, 615},
    };
    for (const auto& design : labels) {
        design.label.setCaption(QString::fromUtf8(design.text));
        design.label.setGeometry(design.left, design.top, design.width, design.height);
    }
    Label5.setBackColor(rgb(0, 255, 255));
    Label5.setVisible(false);
    File1.setGeometry(0, 720, 3375, 1065);
    File1.setPattern(pictureFilePattern());
    // Single selection, so selectedName names one file.
    File1.setMultiSelect(false);
    Text1.setGeometry(0, 2160, 3015, 285);
    Command1.setCaption(QStringLiteral("OK"));
    Command1.setGeometry(2580, 2520, 495, 375);
    Timer1.setInterval(4000);
}

void SaveNameDialog::load()
{
    showFolder(app_.module().savefolder);
}

void SaveNameDialog::takeListedName()
{
    Text1.setText(File1.selectedName());
}

void SaveNameDialog::showFolder(const QString& folder)
{
    // The caption is set before the listing, so the label names the folder even when listing it
    // fails.
    Label2.setCaption(folder);
    // The root folder is shown without its separator, as the empty text.
    skipOnFailure([&] { File1.setPath(folder.isEmpty() ? QStringLiteral("/") : folder); });
}

} // namespace tavro
