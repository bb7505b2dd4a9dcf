/*
 * Keys on the viewer window: Escape minimises it and restores the main window, and every other key
 * goes to switchWindowByKey.
 */
#include "viewer_input.h"

#include "session/application.h"
#include "session/window_keys.h"
#include "session/windows/main_window.h"
#include "session/windows/viewer_window.h"

namespace tavro {

void viewerKeyDown(ViewerWindow& viewer, int keyCode)
{
    if (keyCode == KeyEscape) {
        viewer.setWindowState(WindowState::Minimized);
        viewer.app().mainWindow().setWindowState(WindowState::Normal);
        return;
    }
    switchWindowByKey(viewer.app(), keyCode);
}

} // namespace tavro
