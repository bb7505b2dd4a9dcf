/*
 * Settles QT_QPA_PLATFORM from the environment before Qt starts, and writes it back only when
 * there is something to choose.
 */
#include "window_system.h"

#include <QtGlobal>

namespace tavro::desktop {

QByteArray chosenWindowSystem(const QByteArray& userChoice, const QByteArray& xDisplay,
                              const QByteArray& waylandDisplay)
{
    if (!userChoice.isEmpty())
        return userChoice;
    // Qt tries the listed platforms in order, so xcb is used, and wayland only if xcb fails to
    // load.
    if (!xDisplay.isEmpty())
        return "xcb;wayland";
    if (!waylandDisplay.isEmpty())
        return "wayland";
    return {};
}

void chooseWindowSystem()
{
    const QByteArray chosen = chosenWindowSystem(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                                                 qgetenv("WAYLAND_DISPLAY"));
    if (!chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", chosen);
}

} // namespace tavro::desktop
