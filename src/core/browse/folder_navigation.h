#pragma once

#include <QString>

namespace tavro {

class Application;

// The drive, folder and file lists of the main window and the folder picker.

// At start the lists show the working directory in force at launch; Label4 is empty.
void showStartFolder(Application& app);
// The user picked a drive: the folder list moves to its root; a drive that cannot be
// read is ignored and the lists stay where they were.
void driveChanged(Application& app);
// The folder list moved: the file list follows and Label4 shows the folder.
void folderChanged(Application& app);
// "フォルダー呼出": picture folder through the folder picker. After a cancel the lists
// keep their folder and Label4 shows it again.
void pickImageFolder(Application& app);
// Opens `folder` in the drive, folder and file lists, as choosing its drive and then
// the folder in the lists would; a folder that cannot be read leaves them where they
// were.
void openFolderInLists(Application& app, const QString& folder);

// The folder the user chose, in full and never cut short, or the empty text after a
// cancel. An empty prompt shows the general one.
QString browseFolder(Application& app, const QString& prompt = QString());
// Asks the picker for a picture folder (`foldermode` 1) or a save folder (2).
void pickFolder(Application& app);

// A folder as Label4 shows it: without a trailing separator, so that Label5 ("/" and
// the file name) read after it gives the full path. The root "/" is thus the empty text.
QString folderWithoutSeparator(const QString& folder);

// The full path of a file of the file list: its folder, one "/", its name.
QString fileInFolder(const QString& folder, const QString& name);

} // namespace tavro
