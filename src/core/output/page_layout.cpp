#include "page_layout.h"

#include <algorithm>
#include <numeric>

namespace tavro {
namespace {

struct Band
{
    double top = 0;
    double bottom = 0;
    std::vector<int> members;
};

// Items whose heights overlap, through one another or the items they are tied to, share
// a band; bands in sheet order. `elements` are each item's box with its tied item's.
std::vector<Band> bandsOf(const std::vector<QRectF>& elements)
{
    std::vector<int> order(elements.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return elements[std::size_t(a)].top() < elements[std::size_t(b)].top();
    });
    std::vector<Band> bands;
    for (int index : order) {
        const QRectF& box = elements[std::size_t(index)];
        if (bands.empty() || box.top() >= bands.back().bottom)
            bands.push_back({box.top(), box.bottom(), {}});
        Band& band = bands.back();
        band.bottom = std::max(band.bottom, box.bottom());
        band.members.push_back(index);
    }
    return bands;
}

} // namespace

PagePlan planPages(const std::vector<SheetItem>& items, int title, QSizeF printable)
{
    PagePlan plan;
    if (items.empty() || printable.width() <= 0 || printable.height() <= 0)
        return plan;
    std::vector<QRectF> elements;
    for (const SheetItem& item : items) {
        const bool tied = item.tiedTo >= 0 && item.tiedTo < int(items.size());
        elements.push_back(tied ? item.box.united(items[std::size_t(item.tiedTo)].box) : item.box);
    }
    double left = elements.front().left();
    double right = elements.front().right();
    for (const QRectF& box : elements) {
        left = std::min(left, box.left());
        right = std::max(right, box.right());
    }
    std::vector<Band> bands = bandsOf(elements);
    if (title >= 0) {
        const auto titled = std::find_if(bands.begin(), bands.end(), [&](const Band& band) {
            return std::find(band.members.begin(), band.members.end(), title) != band.members.end();
        });
        std::rotate(bands.begin(), titled, titled + 1);
    }

    double tallest = 0;
    for (const Band& band : bands)
        tallest = std::max(tallest, band.bottom - band.top);
    const double width = right - left;
    plan.scale = width > 0 ? printable.width() / width : 1;
    if (tallest * plan.scale > printable.height())
        plan.scale = printable.height() / tallest;

    // A band that fills a page to the last rounding error still fits it.
    const double room = printable.height() * (1 + 1e-9);
    plan.placements.resize(elements.size());
    int page = 0;
    double y = 0;                 // where the next band may start on the page
    const Band* before = nullptr; // the band placed last
    for (const Band& band : bands) {
        const double height = (band.bottom - band.top) * plan.scale;
        // The sheet's gap to the band above, where that band lies above it on the sheet.
        const double gap =
            before && y > 0 ? std::max(0.0, band.top - before->bottom) * plan.scale : 0;
        double top = y + gap;
        if (top + height > room && y > 0) {
            ++page;
            top = 0;
        }
        for (int index : band.members) {
            const QRectF& box = items[std::size_t(index)].box;
            plan.placements[std::size_t(index)] = {
                page,
                QRectF((box.left() - left) * plan.scale, top + (box.top() - band.top) * plan.scale,
                       box.width() * plan.scale, box.height() * plan.scale)};
        }
        y = top + height;
        before = &band;
    }
    plan.pageCount = page + 1;
    return plan;
}

} // namespace tavro
