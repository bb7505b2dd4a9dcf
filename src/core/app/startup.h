#pragma once

namespace tavro {

class Application;

// The start-up sequence, run as the main window's load step. A missing or broken
// settings file ends the program with a message.
void runStartUp(Application& app);

// The unload steps of the main window and the sheet window: destroying either
// destroys every window.
void unloadFromMainWindow(Application& app);
void unloadFromSheetWindow(Application& app);

} // namespace tavro
