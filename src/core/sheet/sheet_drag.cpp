#include "sheet_drag.h"

#include "forms/control.h"
#include "session/application.h"
#include "session/windows/sheet_window.h"

#include <algorithm>

namespace tavro {
namespace {

// The drop point in window coordinates, less the grabbed point in window coordinates,
// added to where the sheet stood at the press.
void moveSheetUnder(SheetWindow& sheet, Twips windowX, Twips windowY)
{
    const double left = windowX - (sheet.x1 + sheet.x0) + sheet.x0;
    const double top = windowY - (sheet.y1 + sheet.y0) + sheet.y0;
    sheet.Picture1.move(left, top);
}

constexpr double WheelNotch = 120;
constexpr double NotchPixels = 60; // three lines of a document

// `at` moved by `by` towards the range from `lowest` to 0, not past its end.
double scrolled(double at, double by, double lowest)
{
    if (by > 0)
        return std::max(at, std::min(at + by, 0.0));
    if (by < 0)
        return std::min(at, std::max(at + by, lowest));
    return at;
}

} // namespace

void scrollSheet(SheetWindow& sheet, int wheelX, int wheelY)
{
    const ScreenGeometry screen = sheet.services().screen.geometry();
    const PictureBox& picture = sheet.Picture1;
    const QSizeF shown = sheet.shownClientSize();
    const double left =
        scrolled(picture.left(), wheelX / WheelNotch * NotchPixels * screen.twipsPerPixelX,
                 std::min(0.0, shown.width() - picture.width()));
    const double top =
        scrolled(picture.top(), wheelY / WheelNotch * NotchPixels * screen.twipsPerPixelY,
                 std::min(0.0, shown.height() - picture.height()));
    // The same move as a drop of the drag, so what the window and the album show agree.
    sheet.Picture1.move(left, top);
}

void recordDragOrigin(SheetWindow& sheet, Twips sheetX, Twips sheetY)
{
    sheet.x0 = sheet.Picture1.left();
    sheet.y0 = sheet.Picture1.top();
    sheet.x1 = sheetX;
    sheet.y1 = sheetY;
}

void recordDragOriginOnTile(SheetWindow& sheet, int tile, Twips x, Twips y)
{
    const ImageElement* element = sheet.Imagex.find(tile);
    if (!element)
        return;
    recordDragOrigin(sheet, x + element->left(), y + element->top());
}

void beginSheetDrag(SheetWindow& sheet, int buttons)
{
    // No threshold: any move with the left button alone starts the drag.
    if (buttons == LeftButton)
        sheet.app().beginDrag(sheet.Picture1);
}

void dropOnWindow(SheetWindow& sheet, Twips windowX, Twips windowY)
{
    moveSheetUnder(sheet, windowX, windowY);
}

void dropOnSheet(SheetWindow& sheet, Twips sheetX, Twips sheetY)
{
    moveSheetUnder(sheet, sheetX + sheet.x0, sheetY + sheet.y0);
}

void dropOnTile(SheetWindow& sheet, int tile, Twips x, Twips y)
{
    const ImageElement* element = sheet.Imagex.find(tile);
    if (!element)
        return;
    moveSheetUnder(sheet, element->left() + x + sheet.x0, element->top() + y + sheet.y0);
}

} // namespace tavro
