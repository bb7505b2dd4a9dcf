#include "sheet_interaction.h"

#include "sheet/sheet_drag.h"
#include "sheet/sheet_editors.h"
#include "sheet/sheet_window.h"
#include "sheet/tile_selection.h"

namespace tavro {
namespace {

// After a screen capture lifted the window, one tick brings it back down.
void lowerWindow(SheetWindow& sheet)
{
    sheet.setTop(sheet.top() + ScreenCaptureLift);
    sheet.Timer1.setEnabled(false);
}

} // namespace

void connectSheetInteraction(SheetWindow& sheet)
{
    SheetWindow* s = &sheet;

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
    sheet.Picture1.on.dragDrop = [s](Twips x, Twips y) { dropOnSheet(*s, x, y); };
    sheet.Imagex.on.dragDrop = [s](int tile, double x, double y) { dropOnTile(*s, tile, x, y); };

    sheet.Labelx.on.click = [s](int caption) { raiseCaption(*s, caption); };
    sheet.Labelx.on.dblClick = [s](int caption) { openCaptionEditor(*s, caption); };
    sheet.Text1.on.keyPress = [s](int code) { captionEditorKey(*s, code); };
    sheet.Label1.on.dblClick = [s] { openTitleEditor(*s); };
    sheet.Text2.on.keyPress = [s](int code) { titleEditorKey(*s, code); };
    sheet.Imagex.on.dblClick = [s](int tile) { selectTile(*s, tile); };

    sheet.Timer1.on.timer = [s] { lowerWindow(*s); };
}

} // namespace tavro
