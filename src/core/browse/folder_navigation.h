#pragma once

#include <QString>

namespace tavro {

class Application;

// The drive, folder and file lists of the main window and the folder picker.

// At start the lists show the working directory in force at launch.
void showStartFolder(Application& app);
// The user picked a drive: the folder list moves to it; a drive that cannot be
// read is ignored.
void driveChanged(Application& app);
// The folder list moved: the file list follows and Label4 shows the folder.
void folderChanged(Application& app);
// "フォルダー呼出": picture folder through the folder picker.
void pickImageFolder(Application& app);

// The folder the user chose, or the empty text after a cancel.
QString browseFolder(Application& app, const QString& prompt = QString());
// Asks the picker for a picture folder or a save folder, as `foldermode` says.
void pickFolder(Application& app);

// A folder as Label4 shows it: without a trailing separator (the root stays "/").
QString folderWithoutSeparator(const QString& folder);

} // namespace tavro
