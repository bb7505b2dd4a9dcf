#pragma once

namespace tavro {

class Application;

// Lets pending events run twice, as long commands do between their steps so that the
// windows repaint. False when they ended the program or closed window `formNumber`
// (1..8), which the command works on: it must stop.
bool letEventsRunTwice(Application& app, int formNumber);

} // namespace tavro
