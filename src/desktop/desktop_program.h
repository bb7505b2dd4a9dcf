#pragma once

class QApplication;

namespace tavro::desktop {

// The desktop program: Qt services, real windows for the forms, the event loop.
int runDesktopProgram(QApplication& application);

} // namespace tavro::desktop
