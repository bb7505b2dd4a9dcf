#pragma once

namespace tavro {

class Application;

// The start-up sequence, run as the main window's load step. A missing or broken
// settings file ends the program with a message.
void runStartUp(Application& app);

// Closing the main window or the sheet window destroys every window.
void closeMainWindow(Application& app);
void closeSheetWindow(Application& app);

} // namespace tavro
