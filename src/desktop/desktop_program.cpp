#include "desktop_program.h"

#include <QApplication>

namespace tavro::desktop {

int runDesktopProgram(QApplication& application)
{
    Q_UNUSED(application);
    return 0;
}

} // namespace tavro::desktop
