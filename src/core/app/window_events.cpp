#include "window_events.h"

#include "app/startup.h"
#include "collage/collage_document.h"
#include "colour/colour_picking.h"
#include "output/clipboard_transfer.h"
#include "session/application.h"
#include "session/settings_file.h"
#include "session/window_keys.h"
#include "session/windows/colour_window.h"
#include "session/windows/page_dialog.h"
#include "session/windows/save_name_dialog.h"
#include "session/windows/settings_dialog.h"
#include "session/windows/sheet_window.h"
#include "session/windows/title_dialog.h"
#include "session/windows/viewer_window.h"
#include "sheet/dropped_files.h"
#include "sheet/sheet_drag.h"
#include "sheet/sheet_editors.h"
#include "sheet/tile_selection.h"
#include "viewer/picture_mouse.h"
#include "viewer/viewer_input.h"

namespace tavro {

void connectCollage(CollageDocument& collage, SheetWindow& sheet)
{
    sheet.on.unload = [unload = sheet.on.unload, &collage] {
        collage.closing();
        unload();
    };
}

void connectSheetWindow(Application& app, SheetWindow& sheet)
{
    SheetWindow* s = &sheet;
    sheet.on.unload = [&app] { unloadFromSheetWindow(app); };
    sheet.on.keyDown = [&app](int keyCode) {
        if (keyCode == KeyPrintScreen)
            copyShownSheet(app);
        else
            switchWindowByKey(app, keyCode);
    };
    // Pictures dropped anywhere on the window become tiles.
    sheet.on.filesDropped = [&app](const QStringList& paths) { takeDroppedFiles(app, paths); };

    // The sheet and the tiles start a drag of the whole sheet; captions, the title and
    // the editors do not, and only these three targets take its drop.
    sheet.Picture1.on.mouseDown = [s](int, Twips x, Twips y) { recordDragOrigin(*s, x, y); };
    sheet.Imagex.on.mouseDown = [s](int tile, int, double x, double y) {
        recordDragOriginOnTile(*s, tile, x, y);
    };
    sheet.Picture1.on.mouseMove = [s](int buttons, Twips, Twips) { beginSheetDrag(*s, buttons); };
    sheet.Imagex.on.mouseMove = [s](int, int buttons, double, double) {
        beginSheetDrag(*s, buttons);
    };
    sheet.on.dragDrop = [s](Twips x, Twips y) { dropOnWindow(*s, x, y); };
    sheet.on.wheel = [s](int wheelX, int wheelY) { scrollSheet(*s, wheelX, wheelY); };
    sheet.Picture1.on.dragDrop = [s](Twips x, Twips y) { dropOnSheet(*s, x, y); };
    sheet.Imagex.on.dragDrop = [s](int tile, double x, double y) { dropOnTile(*s, tile, x, y); };

    sheet.Labelx.on.click = [s](int caption) { raiseCaption(*s, caption); };
    sheet.Labelx.on.dblClick = [s](int caption) { openCaptionEditor(*s, caption); };
    sheet.Text1.on.keyPress = [s](int code) { captionEditorKey(*s, code); };
    sheet.Label1.on.dblClick = [s] { openTitleEditor(*s); };
    sheet.Text2.on.keyPress = [s](int code) { titleEditorKey(*s, code); };
    sheet.Imagex.on.dblClick = [s](int tile) { selectTile(*s, tile); };

    sheet.Timer1.on.timer = [&app] { lowerSheetWindow(app); };
}

void connectViewer(ViewerWindow& viewer)
{
    ViewerWindow* v = &viewer;
    // The six labels take no mouse events: presses and drops on them do nothing.
    viewer.Image1.on.mouseDown = [v](int, Twips x, Twips y) { pressOnPicture(*v, x, y); };
    viewer.Image1.on.mouseMove = [v](int buttons, Twips x, Twips y) {
        moveOverPicture(*v, buttons, x, y);
    };
    viewer.Image1.on.mouseUp = [v](int button, Twips x, Twips y) {
        releaseOnPicture(*v, button, x, y);
    };
    viewer.Image1.on.dragDrop = [v](Twips x, Twips y) { dropOnPicture(*v, x, y); };
    viewer.on.dragDrop = [v](Twips x, Twips y) { dropOnViewer(*v, x, y); };
    viewer.on.mouseDown = [v](int button, Twips x, Twips y) { pressOnViewer(*v, button, x, y); };
    viewer.on.keyDown = [v](int keyCode) { viewerKeyDown(*v, keyCode); };
}

void connectColourWindow(Application& app, ColourWindow& colours)
{
    colours.Labelx.on.click = [&app](int index) { pickSwatch(app, index); };
    colours.Picture1.on.mouseDown = [&app](int, Twips x, Twips y) { pressOnChart(app, x, y); };
    colours.Picture1.on.click = [&app] { pickFromChart(app); };
    colours.on.click = [&app] { pickWindowColour(app); };
}

void connectTitleDialog(TitleDialog& dialog)
{
    // The caller of the modal showing reads the fields once the dialog is hidden.
    dialog.Command1.on.click = [&dialog] { dialog.hide(); };
}

void connectSettingsDialog(Application& app, SettingsDialog& dialog)
{
    dialog.Command2.on.click = [&dialog] { dialog.restoreDefaults(); };
    dialog.Command3.on.click = [&app] { saveSettings(app); };
    dialog.Command1.on.click = [&dialog] { dialog.apply(); };
}

void connectSaveNameDialog(SaveNameDialog& dialog)
{
    dialog.File1.on.click = [&dialog] { dialog.takeListedName(); };
    // The command that showed the dialog modal reads it once it is hidden.
    dialog.Command1.on.click = [&dialog] { dialog.hide(); };
    dialog.Timer1.on.timer = [&dialog] { dialog.hide(); };
}

void connectPageDialog(PageDialog& dialog)
{
    // The command that showed the dialog modal reads `accepted` once it is hidden.
    dialog.Command1.on.click = [&dialog] { dialog.confirm(); };
    dialog.Command2.on.click = [&dialog] { dialog.cancel(); };
}

} // namespace tavro
