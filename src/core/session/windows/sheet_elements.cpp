/*
 * Rebuilds the cached entries only when the window has changed or the scale differs from the last
 * call.
 */
#include "sheet_elements.h"

#include "session/windows/sheet_window.h"

namespace tavro {

const std::vector<SheetElements::Entry>& SheetElements::at(const TwipsScale& scale) const
{
    // Subtracting the sheet's own move count from the window's change count keeps a scroll from
    // counting as a change.
    const Stamp stamp{sheet_.changeCount() - sheet_.Picture1.moveCount(), scale.x, scale.y,
                      scale.origin};
    if (stamp_ == stamp)
        return entries_;
    entries_.clear();
    for (Control* element : sheet_.controls()) {
        if (element->isVisible() && sheet_.liesOnSheet(*element))
            entries_.push_back({scale.pixelRect(element->left(), element->top(), element->width(),
                                                element->height()),
                                element});
    }
    stamp_ = stamp;
    return entries_;
}

} // namespace tavro
