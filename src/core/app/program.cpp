/*
 * Builds every window of the program and the links between features. The constructor sets the
 * hooks that features call on each other and on the collage. createWindow is the form factory: it
 * maps window numbers 1 to 9 to window classes and connects each window's events as it makes it.
 * The one collage_ goes to the connections of both the main and the sheet window, so both reach
 * the same document.
 */
#include "program.h"

#include "app/window_events.h"
#include "base/errors.h"
#include "browse/folder_navigation.h"
#include "session/windows/album_surface_window.h"
#include "session/windows/colour_window.h"
#include "session/windows/main_window.h"
#include "session/windows/page_dialog.h"
#include "session/windows/save_name_dialog.h"
#include "session/windows/settings_dialog.h"
#include "session/windows/sheet_window.h"
#include "session/windows/tile_sharpening.h"
#include "session/windows/title_dialog.h"
#include "session/windows/viewer_window.h"
#include "viewer/viewer_renditions.h"

namespace tavro {
namespace {

// Makes window T and connects its events with `connect`.
template <class T, class Connect> std::unique_ptr<Form> made(Application& app, Connect connect)
{
    // The window's events are connected before it is returned, so no caller ever gets it
    // unconnected.
    auto window = std::make_unique<T>(app);
    connect(*window);
    return window;
}

} // namespace

Program::Program(Services& services) : Application(services)
{
    links().openFolderInLists = [this](const QString& folder) { openFolderInLists(*this, folder); };
    // A change of device pixel ratio requests the viewer's shown picture again and sharpens the
    // placed tiles again.
    links().devicePixelRatioChanged = [this] {
        requestShownPictureAgain(*this);
        sharpenPlacedTiles(*this);
    };
    // The collage is told each time the application reports through this listener that an event
    // has ended.
    setEventEndListener([this] { collage_.eventEnded(); });
}

std::unique_ptr<Form> Program::createWindow(int number)
{
    Application& app = *this;
    switch (number) {
    case 1:
        // connectMainWindow has to run first, because connectCollage wraps the handlers it has
        // set.
        return made<MainWindow>(app, [this](MainWindow& w) {
            connectMainWindow(*this, w);
            connectCollage(*this, collage_, w);
        });
    case 2:
        return made<SheetWindow>(app, [this](SheetWindow& w) {
            connectSheetWindow(*this, w);
            // connectCollage wraps the unload handler that connectSheetWindow set, so the collage
            // closes before the other windows are unloaded.
            connectCollage(collage_, w);
        });
    case 3:
        return made<ViewerWindow>(app, [](ViewerWindow& w) { connectViewer(w); });
    case 4:
        return made<ColourWindow>(app, [&app](ColourWindow& w) { connectColourWindow(app, w); });
    case 5:
        return made<AlbumSurfaceWindow>(app, [](AlbumSurfaceWindow&) {});
    case 6:
        return made<TitleDialog>(app, [](TitleDialog& w) { connectTitleDialog(w); });
    case 7:
        return made<SettingsDialog>(app,
                                    [&app](SettingsDialog& w) { connectSettingsDialog(app, w); });
    case 8:
        return made<SaveNameDialog>(app, [](SaveNameDialog& w) { connectSaveNameDialog(w); });
    case 9:
        return made<PageDialog>(app, [](PageDialog& w) { connectPageDialog(w); });
    }
    // A number with no case throws: for example, 10 gives the message "no window Form10".
    throw PlatformError(QStringLiteral("no window Form%1").arg(number));
}

} // namespace tavro
