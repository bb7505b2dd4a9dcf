/*
 * Hit testing on the sheet: finds the front-most visible element lying on the sheet under a pixel,
 * and shifts sheet twips into an element's own coordinates.
 */
#include "sheet/sheet_hit_test.h"

#include "sheet/sheet_renderer.h"
#include "sheet/sheet_window.h"

namespace tavro::desktop {

Control* lightElementAt(const SheetWindow& sheet, QPoint sheetPixel, double twipsPerPixelX,
                        double twipsPerPixelY)
{
    const std::vector<Control*>& controls = sheet.controls();
    // The search runs from the back of the controls list, whose later entries lie in front.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        Control* element = *it;
        if (!element->isVisible() || !sheet.liesOnSheet(*element))
            continue;
        if (sheetPixelRect(*element, twipsPerPixelX, twipsPerPixelY).contains(sheetPixel))
            return element;
    }
    return nullptr;
}

QPointF relativeTo(const SheetWindow& sheet, const Control& control, QPointF sheetTwips)
{
    if (&control == &sheet.Picture1)
        return sheetTwips;
    return sheetTwips - QPointF(control.left(), control.top());
}

} // namespace tavro::desktop
