/*
 * Implements the message box, file and folder services with modal Qt dialogs run by exec(). Each
 * first calls its beforeShowing hook when set, then turns the button clicked or the path chosen
 * into the service's answer; a dismissed chooser gives an empty string.
 */
#include "qt_dialogs.h"

#include "folder_chooser.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tavro::desktop {

int QtMessageBoxes::show(const QString& text, const QString& title, MessageButtons buttons)
{
    if (beforeShowing)
        beforeShowing();
    QMessageBox box;
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Yes/No/Cancel gets its own three buttons and a question icon; every other kind gets OK, plus
    // Cancel only for OkCancel.
    if (buttons == MessageButtons::YesNoCancel)
        return askYesNoCancel(box);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == MessageButtons::OkCancel)
        cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    // Esc and the close box answer Cancel where there is one, else OK.
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    // With no Cancel button every way of closing the box, Esc included, answers AnswerOk.
    return cancel && box.clickedButton() == cancel ? AnswerCancel : AnswerOk;
}

int QtMessageBoxes::askYesNoCancel(QMessageBox& box)
{
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return AnswerYes;
    // Esc and the close box click the escape button, Cancel, so they answer AnswerCancel like it.
    return box.clickedButton() == no ? AnswerNo : AnswerCancel;
}

QString QtFileDialogs::chooseFile(const FileChoice& choice)
{
    if (beforeShowing)
        beforeShowing();
    QFileDialog dialog(nullptr, choice.title, choice.folder);
    dialog.setNameFilter(
        QStringLiteral("%1 (%2)").arg(choice.filterName, choice.patterns.join(u' ')));
    const bool saving = choice.purpose == FileChoice::Purpose::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!choice.patterns.isEmpty())
        dialog.setDefaultSuffix(choice.patterns.first().section(u'.', 1));
    if (saving && !choice.suggestedName.isEmpty())
        dialog.selectFile(choice.suggestedName);
    // A cancelled dialog, or one accepted with no file selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString QtFolderPicker::pickFolder(const QString& prompt)
{
    if (beforeShowing)
        beforeShowing();
    FolderChooser dialog(prompt);
    return dialog.exec() == QDialog::Accepted ? dialog.folder() : QString();
}

} // namespace tavro::desktop
