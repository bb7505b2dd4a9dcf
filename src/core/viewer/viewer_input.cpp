#include "viewer_input.h"

#include "app/application.h"
#include "app/main_window.h"
#include "app/window_keys.h"
#include "viewer/picture_mouse.h"
#include "viewer/viewer_window.h"

namespace tavro {

void connectViewerInput(ViewerWindow& viewer)
{
    ViewerWindow* v = &viewer;
    // The six labels take no mouse events: presses and drops on them do nothing.
    viewer.Image1.on.mouseDown = [v](int, Twips x, Twips y) { pressOnPicture(*v, x, y); };
    viewer.Image1.on.mouseMove = [v](int buttons, Twips x, Twips y) {
        moveOverPicture(*v, buttons, x, y);
    };
    viewer.Image1.on.mouseUp = [v](int button, Twips x, Twips y) {
        releaseOnPicture(*v, button, x, y);
    };
    viewer.Image1.on.dragDrop = [v](Twips x, Twips y) { dropOnPicture(*v, x, y); };
    viewer.on.dragDrop = [v](Twips x, Twips y) { dropOnViewer(*v, x, y); };
    viewer.on.mouseDown = [v](int button, Twips x, Twips y) { pressOnViewer(*v, button, x, y); };
    viewer.on.keyDown = [v](int keyCode) { viewerKeyDown(*v, keyCode); };
}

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
