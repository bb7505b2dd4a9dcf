#pragma once

#include <QString>

namespace tavro {

class Application;

// The drive, folder and file lists of the main window and the folder picker.

// The folder the lists open at start-up: the start folder given, else the working
// directory in force at launch.
QString startFolderOf(Application& app);
// At start the lists show `start`; Label4 is empty.
void showStartFolder(Application& app, const QString& start);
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

} // namespace tavro
