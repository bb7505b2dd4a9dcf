/*
 * Maps F1 and F2 to restoring and raising form 1 or form 2.
 */
#include "window_keys.h"

#include "session/application.h"

namespace tavro {

void switchWindowByKey(Application& app, int keyCode)
{
    if (keyCode != KeyF1 && keyCode != KeyF2)
        return;
    Form& window = app.form(keyCode == KeyF1 ? 1 : 2);
    // The window is set to normal state first, so a minimised window comes back before it is
    // raised.
    window.setWindowState(WindowState::Normal);
    window.bringToFront();
}

} // namespace tavro
