#include "main_window.h"

#include "app/application.h"
#include "app/settings_dialog.h"
#include "app/window_keys.h"
#include "browse/folder_navigation.h"
#include "colour/colour_picking.h"
#include "output/album_rendering.h"
#include "output/clipboard_transfer.h"
#include "output/picture_export.h"
#include "sheet/caption_menus.h"
#include "sheet/dropped_files.h"
#include "sheet/placement.h"
#include "sheet/sheet_editing.h"
#include "sheet/sheet_options.h"
#include "viewer/slideshow.h"
#include "viewer/viewer_commands.h"

namespace tavro {

// Every command of the main window goes to the subsystem that owns it.
void MainWindow::connectEvents()
{
    Application& app = app_;
    on.keyDown = [&app](int keyCode) { switchWindowByKey(app, keyCode); };
    Label2.on.change = [this] { indexn2 = Label2.caption(); };

    Drive1.on.change = [&app] { driveChanged(app); };
    Dir1.on.change = [&app] { folderChanged(app); };
    Command10.on.click = [&app] { pickImageFolder(app); };
    Command7.on.click = [&app] { placeSelectedFiles(app); };
    File1.on.filesDropped = [&app](const QStringList& paths) { takeDroppedFiles(app, paths); };

    Command1.on.click = [&app] { moveTarget(app, Direction::Right); };
    Command2.on.click = [&app] { moveTarget(app, Direction::Left); };
    Command3.on.click = [&app] { moveTarget(app, Direction::Up); };
    Command4.on.click = [&app] { moveTarget(app, Direction::Down); };
    Command5.on.click = [&app] { sheetToOrigin(app); };
    Command6.on.click = [&app] { deleteSelectedTile(app); };
    Command9.on.click = [&app] { clearSheet(app); };

    Command8.on.click = [&app] { openViewer(app); };
    Command11.on.click = [&app] { stopSlideshow(app); };
    Timer1.on.timer = [&app] { showNextSlide(app); };

    auto connectArray = [this](const char* name, std::function<void(int)> handler) {
        for (int i = 0; MenuItem* item = findMenu(QString::fromLatin1(name), i); ++i)
            item->onClick = [handler, i] { handler(i); };
    };
    menuItem(QStringLiteral("f11"), 0).onClick = [&app] { app.end(); };
    menuItem(QStringLiteral("savebmp11")).onClick = [&app] { exportViewerPicture(app); };
    menuItem(QStringLiteral("albumsave1")).onClick = [&app] { exportSheet(app); };
    menuItem(QStringLiteral("albam1")).onClick = [&app] { renderAlbum(app); };
    connectArray("clip11", [&app](int i) { sendToClipboard(app, i); });
    menuItem(QStringLiteral("clip2")).onClick = [&app] { takeFromClipboard(app); };
    connectArray("m11", [&app](int i) { chooseCaptionKind(app, i); });
    menuItem(QStringLiteral("m11x")).onClick = [&app] { showAllCaptions(app); };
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
    menuItem(QStringLiteral("m72")).onClick = [&app] { openColourWindow(app); };
    menuItem(QStringLiteral("deteil1")).onClick = [&app] { showSettingsDialog(app); };
}

} // namespace tavro
