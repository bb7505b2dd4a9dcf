#pragma once

namespace tavro {

class Application;

// Lets pending events run twice, as the output commands do between their steps so that
// the windows repaint. False when they closed the sheet window or ended the program:
// the command must stop.
bool letPendingEventsRun(Application& app);

} // namespace tavro
