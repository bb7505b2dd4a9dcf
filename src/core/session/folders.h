#pragma once

#include <QString>

namespace tavro {

class Application;

// Folders as the lists and the exports name them, and the folder picker asked for the
// picture folder or the save folder: the shared module's procedures, which browsing and
// saving both use.

// A folder as Label4 shows it: without a trailing separator, so that Label5 ("/" and
// the file name) read after it gives the full path. The root "/" is thus the empty text.
QString folderWithoutSeparator(const QString& folder);

// The full path of a file of the file list: its folder, one "/", its name.
QString fileInFolder(const QString& folder, const QString& name);

// The folder the user chose, in full and never cut short, or the empty text after a
// cancel. An empty prompt shows the general one.
QString browseFolder(Application& app, const QString& prompt = QString());
// Asks the picker for a picture folder (`foldermode` 1) or a save folder (2).
void pickFolder(Application& app);

} // namespace tavro
