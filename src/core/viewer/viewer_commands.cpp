/*
 * Menu commands that put the selected tile's picture in the viewer and lay it out. openViewer sets
 * up the current display-size mode's box, shows the picture, then asks the picture store for it
 * and decodes its neighbours ahead. chooseDisplaySize lays out again the picture already shown,
 * and chooseRemarkMode only shows or hides labels. The selection comes from the main window:
 * indexn2 holds its index and Label2 its number.
 */
#include "viewer_commands.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/display_box.h"
#include "session/windows/main_window.h"
#include "session/windows/tile_lookup.h"
#include "session/windows/viewer_window.h"
#include "viewer/tile_pictures.h"
#include "viewer/viewer_renditions.h"

namespace tavro {

void showSelectedNumber(Application& app)
{
    // shownNumber reads the number back from after the fifth character of this caption, so the
    // prefix's length matters.
    app.viewer().Label3.setCaption(QStringLiteral("  N0. ") + app.mainWindow().Label2.caption());
}

void openViewer(Application& app)
{
    MainWindow& main = app.mainWindow();
    // Without a selection, nothing changes but the message.
    if (main.indexn2.isEmpty()) {
        app.message(QStringLiteral("拡大表示したい画像をダブルクリックして\n"
                                   "選択してから「１画像拡大」を実行してください。"),
                    QStringLiteral("メッセージ"));
        return;
    }
    ViewerWindow& viewer = app.viewer();
    viewer.setCaption(QStringLiteral("１画像拡大表示"));
    viewer.Image1.setVisible(false);
    viewer.setWindowState(WindowState::Maximized);
    minimiseMainWindows(app);

    const Picture picture = selectedTilePicture(app);
    // Mode 0 sets its box here. Natural size is placed by placeRealSize, and so it skips the
    // setPicture and fitting below.
    if (main.showsindex == 0)
        setModeBox(app, 0);
    else if (main.showsindex == NaturalSizeMode)
        placeRealSize(app, picture, true);
    // Modes 1, 3, 4 and 5 fit into wherever and however large the picture element is now.
    placeNumberLabel(viewer);
    showSelectedNumber(app);
    if (main.showsindex != NaturalSizeMode) {
        viewer.Image1.setPicture(picture);
        // Recorded before fitting, since fitPicture fits into the box last recorded.
        recordBox(app);
        skipOnFailure([&] { fitPicture(app, picture); });
    }
    showViewer(viewer);
    viewer.Image1.setVisible(true);

    // Opened on it, the picture stays shown, as the tile has it, when its file fails.
    requestShownPicture(app, picture, [&app, picture](const QString& reason) {
        reportUndecodable(app, picture, reason);
    });
    // A selection that is not a 16-bit number gives 0. Tile 1 is then decoded ahead, and the tile
    // behind, at -1, finds nothing.
    prefetchNeighbours(app, tryInt16(main.indexn2).value_or(0), +1);
}

void chooseDisplaySize(Application& app, int mode)
{
    MainWindow& main = app.mainWindow();
    main.tickOnly(QStringLiteral("shows11"), mode);
    main.showsindex = static_cast<int16_t>(mode);
    ViewerWindow& viewer = app.viewer();
    viewer.Image1.setVisible(false);
    viewer.setCaption(QStringLiteral("１画像拡大表示"));
    if (mode != NaturalSizeMode) {
        setModeBox(app, mode);
        placeNumberLabel(viewer);
    } else {
        // The picture already shown, at its natural size and centred; nothing is loaded.
        viewer.setWindowState(WindowState::Maximized);
        viewer.Image1.setStretch(false);
        // When this returns false, the command stops with the picture still hidden.
        if (!letEventsRunTwice(app))
            return;
        centrePicture(app);
        placeNumberLabel(viewer);
    }
    recordBox(app);
    showSelectedNumber(app);
    viewer.Image1.setVisible(true);
}

void chooseRemarkMode(Application& app, int item)
{
    app.mainWindow().tickOnly(QStringLiteral("m731"), item);
    ViewerWindow& viewer = app.viewer();
    // Item 1 shows every label, item 2 only the number, item 0 none.
    for (Label* label :
         {&viewer.Label1, &viewer.Label2, &viewer.Label5, &viewer.Label6, &viewer.Label9})
        label->setVisible(item == 1);
    viewer.Label3.setVisible(item == 1 || item == 2);
}

} // namespace tavro
