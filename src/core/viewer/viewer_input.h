#pragma once

namespace tavro {

class ViewerWindow;

// Connects the viewer's mouse, drop and key events.
void connectViewerInput(ViewerWindow& viewer);

// Escape puts the viewer away and brings the main window back; F1 and F2 bring back
// the main or sheet window.
void viewerKeyDown(ViewerWindow& viewer, int keyCode);

} // namespace tavro
