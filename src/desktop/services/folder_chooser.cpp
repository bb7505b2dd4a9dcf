/*
 * Embeds a non-native QFileDialog that accepts only folders as a child widget of a dialog, under a
 * wrapped plain-text prompt label; the inner chooser's finished result ends the outer dialog with
 * the same code.
 */
#include "folder_chooser.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro::desktop {

FolderChooser::FolderChooser(const QString& prompt, QWidget* parent)
    : QDialog(parent), chooser_(new QFileDialog(this))
{
    setWindowTitle(prompt);
    auto* text = new QLabel(prompt, this);
    text->setObjectName(QStringLiteral("prompt"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);

    // The chooser is a widget inside this dialog; its own buttons end the dialog.
    chooser_->setWindowFlags(Qt::Widget);
    chooser_->setOption(QFileDialog::DontUseNativeDialog);
    chooser_->setOption(QFileDialog::ShowDirsOnly);
    chooser_->setFileMode(QFileDialog::Directory);
    connect(chooser_, &QFileDialog::finished, this, &QDialog::done);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(chooser_);
}

QString FolderChooser::folder() const
{
    // value(0) gives an empty string when nothing is selected.
    return chooser_->selectedFiles().value(0);
}

} // namespace tavro::desktop
