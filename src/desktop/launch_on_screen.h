#pragma once

namespace tavro {
class Application;
}

namespace tavro::desktop {

class ViewManager;

// Launches the program for the screen: the main window is shown and drawn first; the
// start-up steps its first frame does not need (the lists' folder reads) and the hidden
// windows' views follow in the event-loop turn after it is painted. Returns false when
// start-up ended the program.
bool launchOnScreen(Application& app, ViewManager& views);

} // namespace tavro::desktop
