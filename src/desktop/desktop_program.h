#pragma once

class QApplication;
class QString;

namespace tavro::desktop {

// The desktop program: Qt services, real windows for the forms, the event loop. The
// lists open at `startFolder` when it is a folder, else at the working directory.
int runDesktopProgram(QApplication& application, const QString& startFolder);

} // namespace tavro::desktop
