#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace tavro {

// Where each element of the sheet lands on paper: the used width of the sheet fills the
// printable width, and elements that overlap in height (a row of tiles with their
// captions) form a band that is never cut: a page ends between bands. The title's band
// comes first, on page 1. Gaps between bands are kept as the sheet has them, except at
// the top of a page. A band taller than a page shrinks the whole print until it fits.
struct PagePlacement
{
    int page = 0; // from 0
    QRectF box;   // in the printable area of that page, its corner at (0, 0)
};

struct PagePlan
{
    int pageCount = 0;
    double scale = 0;                      // page units per sheet unit
    std::vector<PagePlacement> placements; // one per element, in the order given
};

struct SheetItem
{
    QRectF box;      // on the sheet, any unit
    int tiedTo = -1; // the item it stays on one page with (a caption's tile), or -1
};

// `title` is the index of the album title among `items`, or -1. `printable` is what a
// page holds for them, in page units. No items, or a printable area without room, make
// no pages.
PagePlan planPages(const std::vector<SheetItem>& items, int title, QSizeF printable);

} // namespace tavro
