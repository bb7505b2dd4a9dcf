#pragma once

namespace tavro {

class Application;
class CollageDocument;
class ColourWindow;
class MainWindow;
class PageDialog;
class SaveNameDialog;
class SettingsDialog;
class SheetWindow;
class TitleDialog;
class ViewerWindow;

// Which event of which control runs which command, one window each; the form factory
// connects a window as it makes it. The main window's list is the index of the
// program's commands (main_window_events.cpp).
void connectMainWindow(Application& app, MainWindow& main);
void connectSheetWindow(Application& app, SheetWindow& sheet);
// The collage's own commands (the file and edit menus' collage items, the autosave), and
// its start and end with the program's.
void connectCollage(Application& app, CollageDocument& collage, MainWindow& main);
void connectCollage(CollageDocument& collage, SheetWindow& sheet);
void connectViewer(ViewerWindow& viewer);
void connectColourWindow(Application& app, ColourWindow& colours);
void connectTitleDialog(TitleDialog& dialog);
void connectSettingsDialog(Application& app, SettingsDialog& dialog);
void connectSaveNameDialog(SaveNameDialog& dialog);
void connectPageDialog(PageDialog& dialog);

} // namespace tavro
