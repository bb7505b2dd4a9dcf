#include "qt_dialogs.h"

#include "folder_chooser.h"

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
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == MessageButtons::OkCancel)
        cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    // Esc and the close box answer Cancel where there is one, else OK.
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    return cancel && box.clickedButton() == cancel ? AnswerCancel : AnswerOk;
}

QString QtFolderPicker::pickFolder(const QString& prompt)
{
    if (beforeShowing)
        beforeShowing();
    FolderChooser dialog(prompt);
    return dialog.exec() == QDialog::Accepted ? dialog.folder() : QString();
}

} // namespace tavro::desktop
