/*
 * Computes where a window opens. Twips are turned into whole pixels, the window is kept inside the
 * work area in pixels, and the result is turned back into twips so it lies on a pixel.
 * centredPlace centres the window. placeBeside tries right of the neighbour, then left, then
 * whichever work-area edge covers less of the neighbour.
 */
#include "window_placement.h"

#include <algorithm>
#include <cmath>

namespace tavro {
namespace {

int pixels(double twips, double twipsPerPixel)
{
    // lround rounds halves away from zero, so 337.5 twips at 15 twips per pixel is 22.5 pixels and
    // becomes 23.
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

// The window's corner kept inside [first, last + 1 - size], or at `first` when it is
// larger than the span.
int within(int wanted, int size, int first, int span)
{
    // With first 0 and span 1000, a 300-wide window wanted at 900 is moved to 700. A 1200-wide one
    // gets an upper bound of max(0, -200) = 0, so its corner is 0.
    return std::clamp(wanted, first, std::max(first, first + span - size));
}

int overlap(int start, int size, int otherStart, int otherEnd)
{
    // This is the length shared by [start, start + size) and [otherStart, otherEnd), or zero when
    // they do not meet.
    return std::max(0, std::min(start + size, otherEnd) - std::max(start, otherStart));
}

QPointF twipsOf(int x, int y, const ScreenGeometry& screen)
{
    return QPointF(x * screen.twipsPerPixelX, y * screen.twipsPerPixelY);
}

} // namespace

QPointF centredPlace(const QSizeF& window, const ScreenGeometry& screen)
{
    const QRect area = screen.workAreaPixels();
    const int width = pixels(window.width(), screen.twipsPerPixelX);
    const int height = pixels(window.height(), screen.twipsPerPixelY);
    const int x =
        within(area.left() + (area.width() - width) / 2, width, area.left(), area.width());
    const int y =
        within(area.top() + (area.height() - height) / 2, height, area.top(), area.height());
    return twipsOf(x, y, screen);
}

QPointF placeBeside(const QSizeF& window, const QRectF& neighbour, const ScreenGeometry& screen)
{
    const QRect area = screen.workAreaPixels();
    const int width = pixels(window.width(), screen.twipsPerPixelX);
    const int height = pixels(window.height(), screen.twipsPerPixelY);
    const int nearLeft = pixels(neighbour.left(), screen.twipsPerPixelX);
    const int nearRight = pixels(neighbour.right(), screen.twipsPerPixelX);

    int x = 0;
    // The right side fits when the window would end at or before the work area's right edge.
    if (nearRight + width <= area.left() + area.width()) {
        x = nearRight;
    } else if (nearLeft - width >= area.left()) {
        x = nearLeft - width;
    } else {
        // No room on either side: the better of the work area's two edges.
        const int leftmost = area.left();
        // area.right() is left + width - 1, so within pulls the corner back to left + width -
        // size, the rightmost corner that still fits.
        const int rightmost = within(area.right(), width, area.left(), area.width());
        // The left edge is taken only when it overlaps strictly less, so a tie goes to the right
        // edge.
        x = overlap(leftmost, width, nearLeft, nearRight) <
                    overlap(rightmost, width, nearLeft, nearRight)
                ? leftmost
                : rightmost;
    }
    const int y =
        within(pixels(neighbour.top(), screen.twipsPerPixelY), height, area.top(), area.height());
    return twipsOf(x, y, screen);
}

} // namespace tavro
