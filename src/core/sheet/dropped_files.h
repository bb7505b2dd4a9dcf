#pragma once

#include <QStringList>

namespace tavro {

class Application;

// Files dropped from a file manager on the sheet window or on the main window's file
// list, as full local paths in the order dropped. The first folder among them opens in
// the drive, folder and file lists; the picture files (by the file list's pattern)
// become tiles in the order dropped, as "選択決定" places a selection; other files are
// passed over. A drop with neither says so.
void takeDroppedFiles(Application& app, const QStringList& paths);

} // namespace tavro
