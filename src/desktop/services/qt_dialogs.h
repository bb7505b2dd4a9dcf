#pragma once

#include "services/services.h"

#include <functional>

class QMessageBox;

namespace tavro::desktop {

// Message boxes as modal Qt message boxes with the program's own button texts.
class QtMessageBoxes : public MessageBoxService
{
public:
    int show(const QString& text, const QString& title, MessageButtons buttons) override;

    // Runs before the box opens, so that the windows show the current state behind it.
    std::function<void()> beforeShowing;

private:
    static int askYesNoCancel(QMessageBox& box);
};

// Qt's file dialogs, in the user's language, showing the files of one kind.
class QtFileDialogs : public FileDialogs
{
public:
    QString chooseFile(const FileChoice& choice) override;

    std::function<void()> beforeShowing;
};

// Qt's folder chooser with the prompt inside; only folders can be chosen.
class QtFolderPicker : public FolderPicker
{
public:
    QString pickFolder(const QString& prompt) override;

    std::function<void()> beforeShowing;
};

} // namespace tavro::desktop
