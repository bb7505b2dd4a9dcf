#pragma once

namespace tavro {

class ViewerWindow;

// Escape puts the viewer away and brings the main window back; F1 and F2 bring back
// the main or sheet window.
void viewerKeyDown(ViewerWindow& viewer, int keyCode);

} // namespace tavro
