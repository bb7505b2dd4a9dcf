#pragma once

#include <QDialog>

class QFileDialog;

namespace tavro::desktop {

// Qt's folder chooser with the program's prompt shown above it, in the dialog itself
// and in its title bar.
class FolderChooser : public QDialog
{
public:
    FolderChooser(const QString& prompt, QWidget* parent = nullptr);

    // The folder chosen, once the dialog was accepted.
    QString folder() const;
    QFileDialog* chooser() const { return chooser_; }

private:
    QFileDialog* chooser_;
};

} // namespace tavro::desktop
