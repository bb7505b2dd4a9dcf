#pragma once

#include <QByteArray>

namespace tavro::desktop {

// Which of Qt's window systems the program asks for, before the application starts:
// the user's own choice (QT_QPA_PLATFORM) as it is; X wherever an X server is named
// (XWayland in a Wayland session), with Wayland as the fall-back, because only there
// can the program place its windows beside each other and raise them; Wayland alone
// natively. Empty: leave it to Qt.
QByteArray chosenWindowSystem(const QByteArray& userChoice, const QByteArray& xDisplay,
                              const QByteArray& waylandDisplay);

// The same, from this process's environment, put in force there.
void chooseWindowSystem();

} // namespace tavro::desktop
