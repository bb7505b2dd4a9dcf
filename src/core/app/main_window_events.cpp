// The index of the program's commands: which event of which control or menu item of the
// main window runs which command, and in which subsystem it lives. The other windows'
// lists are in window_events.cpp; what each control is: docs/ARCHITECTURE.md.
#include "app/window_events.h"

#include "app/startup.h"
#include "browse/folder_navigation.h"
#include "collage/collage_document.h"
#include "colour/colour_picking.h"
#include "output/album_rendering.h"
#include "output/clipboard_transfer.h"
#include "output/page_output.h"
#include "output/picture_export.h"
#include "session/application.h"
#include "session/window_keys.h"
#include "session/windows/main_window.h"
#include "session/windows/settings_dialog.h"
#include "sheet/caption_menus.h"
#include "sheet/dropped_files.h"
#include "sheet/placement.h"
#include "sheet/sheet_editing.h"
#include "sheet/sheet_options.h"
#include "viewer/slideshow.h"
#include "viewer/viewer_commands.h"

namespace tavro {

// Sets the handlers that connectCollage later wraps, so this must run first: connectCollage takes
// on.load, on.unload and the onClick of item f11 at index 0 as they stand at that moment and calls
// them from inside its own handlers.
void connectMainWindow(Application& app, MainWindow& main)
{
    // Loading the main window is the program's start-up; destroying it ends the others.
    main.on.load = [&app] { runStartUp(app); };
    main.on.unload = [&app] { unloadFromMainWindow(app); };
    main.on.keyDown = [&app](int keyCode) { switchWindowByKey(app, keyCode); };
    main.Label2.on.change = [&main] { main.indexn2 = main.Label2.caption(); };
    main.Label4.on.change = [&main] { main.keepNameBesideFolder(); };

    main.Drive1.on.change = [&app] { driveChanged(app); };
    main.Dir1.on.change = [&app] { folderChanged(app); };
    main.Command10.on.click = [&app] { pickImageFolder(app); };
    main.Command7.on.click = [&app] { placeSelectedFiles(app); };
    // Files dropped on the file list go to the same takeDroppedFiles call as files dropped on the
    // sheet window.
    main.File1.on.filesDropped = [&app](const QStringList& paths) { takeDroppedFiles(app, paths); };

    // The button numbers do not follow the directions: Command1 to Command4 move the target right,
    // left, up and down in that order.
    main.Command1.on.click = [&app] { moveTarget(app, Direction::Right); };
    main.Command2.on.click = [&app] { moveTarget(app, Direction::Left); };
    main.Command3.on.click = [&app] { moveTarget(app, Direction::Up); };
    main.Command4.on.click = [&app] { moveTarget(app, Direction::Down); };
    main.Command5.on.click = [&app] { sheetToOrigin(app); };
    main.Command6.on.click = [&app] { deleteSelectedTile(app); };
    main.Command9.on.click = [&app] { clearSheet(app); };

    main.Command8.on.click = [&app] { openViewer(app); };
    main.Command11.on.click = [&app] { stopSlideshow(app); };
    // Each Timer1 tick shows the next slide; runStartUp disables this timer, so slides advance
    // only once something enables it.
    main.Timer1.on.timer = [&app] { showNextSlide(app); };

    // Looks up a menu item by its Latin-1 name; when no index is given, -1 is passed on as it is.
    auto menuItem = [&main](const char* name, int index = -1) -> MenuItem& {
        return main.menuItem(QString::fromLatin1(name), index);
    };
    // Connects a menu array by trying indices from 0 upwards while findMenu returns an item, so
    // the walk stops at the first missing index. Each item gets its own copy of handler and its
    // own index captured by value, so with items 0, 1 and 2, a click on item 2 calls handler(2).
    auto connectArray = [&main](const char* name, std::function<void(int)> handler) {
        for (int i = 0; MenuItem* item = main.findMenu(QString::fromLatin1(name), i); ++i)
            item->onClick = [handler, i] { handler(i); };
    };
    // Quits the program; connectCollage replaces this handler with one that closes the collage
    // first and then calls this one.
    menuItem("f11", 0).onClick = [&app] { app.end(); };
    menuItem("savebmp11").onClick = [&app] { exportViewerPicture(app); };
    menuItem("albumsave1").onClick = [&app] { exportSheet(app); };
    menuItem("pdf1").onClick = [&app] { exportPdf(app); };
    menuItem("print1").onClick = [&app] { printSheet(app); };
    menuItem("albam1").onClick = [&app] { renderAlbum(app); };
    connectArray("clip11", [&app](int i) { sendToClipboard(app, i); });
    menuItem("clip2").onClick = [&app] { takeFromClipboard(app); };
    connectArray("m11", [&app](int i) { chooseCaptionKind(app, i); });
    menuItem("m11x").onClick = [&app] { showAllCaptions(app); };
    connectArray("al11", [&app](int i) { chooseAlbumTitle(app, i); });
    connectArray("m121", [&app](int i) { chooseCaptionBackground(app, i); });
    connectArray("m131", [&app](int i) { chooseCaptionBorder(app, i); });
    connectArray("m141", [&app](int i) { chooseCaptionFontSize(app, i); });
    connectArray("m21", [&app](int i) { chooseCellSize(app, i); });
    connectArray("scwid11", [&app](int i) { chooseSheetWidth(app, i); });
    connectArray("m221", [&app](int i) { chooseSpacing(app, i); });
    connectArray("m711", [&app](int i) { choosePictureFrame(app, i); });
    connectArray("m731", [&app](int i) { chooseRemarkMode(app, i); });
    connectArray("shows11", [&app](int i) { chooseDisplaySize(app, i); });
    connectArray("m31", [&app](int i) { chooseSlideshowItem(app, i); });
    // Opens the viewer with the same call as Command8.
    menuItem("m32").onClick = [&app] { openViewer(app); };
    menuItem("m72").onClick = [&app] { openColourWindow(app); };
    menuItem("deteil1").onClick = [&app] { showSettingsDialog(app); };
}

// Wraps the handlers that connectMainWindow set rather than replacing them, so those handlers must
// already be set; each wrapper holds the earlier handler by value and calls it.
void connectCollage(Application& app, CollageDocument& collage, MainWindow& main)
{
    // The collage's history starts once start-up has put everything in place, the lists
    // too: a restored collage's placing looks at the lists' folder.
    main.on.load = [startUp = main.on.load, &app, &collage] {
        startUp();
        // Queued only after startUp() has returned, so it comes behind the first-frame steps that
        // runStartUp queued.
        app.afterFirstFrame([&collage] { collage.startUp(); });
    };
    main.on.unload = [unload = main.on.unload, &collage] {
        // The collage closes before the wrapped handler unloads windows 2, 3 and 4.
        collage.closing();
        unload();
    };
    // This is the item that connectMainWindow set to end the program; quitting from the menu
    // closes the collage first, as unloading the window does.
    MenuItem& close = main.menuItem(QStringLiteral("f11"), 0);
    close.onClick = [quit = close.onClick, &collage] {
        collage.closing();
        quit();
    };
    // The file and edit items call the collage directly, with nothing run before or after.
    main.menuItem(QStringLiteral("open1")).onClick = [&collage] { collage.open(); };
    main.menuItem(QStringLiteral("save1")).onClick = [&collage] { collage.save(); };
    main.menuItem(QStringLiteral("saveas1")).onClick = [&collage] { collage.saveAs(); };
    main.menuItem(QStringLiteral("undo1")).onClick = [&collage] { collage.undo(); };
    main.menuItem(QStringLiteral("redo1")).onClick = [&collage] { collage.redo(); };
    // The AutoSave timer's ticks go to the collage alone.
    main.AutoSave.on.timer = [&collage] { collage.autoSaveTick(); };
}

} // namespace tavro
