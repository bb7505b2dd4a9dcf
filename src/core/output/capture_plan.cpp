#include "capture_plan.h"

#include "forms/twips_scale.h"

#include <algorithm>
#include <cmath>

namespace tavro {
namespace {

// The windowed copy: a surface this much smaller than the window, read from this far
// below the top of the client area.
constexpr double WindowedWidthLess = 110;
constexpr double WindowedHeightLess = 550;
constexpr double WindowedReadBelow = 70;
// The lower bands start this far above the bottom of the screen.
constexpr double LowerBandRise = 1000;

// Twips that land a hair below a pixel edge through rounding still count as on it.
int pixelFloor(double twips, double twipsPerPixel)
{
    return static_cast<int>(std::floor(twips / twipsPerPixel + 1e-6));
}

// The pixels a loop `for t = from to to step twipsPerPixel` visits: the first and how
// many.
struct Span
{
    int first = 0;
    int count = 0;
};

Span span(double from, double to, double twipsPerPixel)
{
    if (to < from)
        return {pixelFloor(from, twipsPerPixel), 0};
    return {pixelFloor(from, twipsPerPixel), pixelFloor(to - from, twipsPerPixel) + 1};
}

QRect spanRect(Span x, Span y)
{
    return QRect(x.first, y.first, x.count, y.count);
}

// The sheet pixels the client area shows with the sheet's corner at `sheetAt`.
QRect shownSheet(const CaptureScene& scene, const TwipsScale& scale, QPointF sheetAt)
{
    const QRect client(0, 0, scale.pixelsX(scene.inner.width()),
                       scale.pixelsY(scene.inner.height()));
    const QRect placed =
        scale.pixelRect(sheetAt.x(), sheetAt.y(), scene.sheet.width(), scene.sheet.height());
    const QRect painted = scale.pixelRect(0, 0, scene.sheet.width(), scene.sheet.height());
    return client.intersected(placed).translated(-placed.topLeft()).intersected(painted);
}

QSize pixelSize(const TwipsScale& scale, QSizeF twips)
{
    return QSize(std::max(0, scale.pixelsX(twips.width())),
                 std::max(0, scale.pixelsY(twips.height())));
}

CapturePlan planWindowed(const CaptureScene& scene, const TwipsScale& scale, CapturePlan plan)
{
    plan.surface = QSizeF(scene.window.width() - WindowedWidthLess,
                          scene.window.height() - WindowedHeightLess);
    plan.albumPixels = pixelSize(scale, plan.surface);
    const QRect placed = scale.pixelRect(scene.sheetAt.x(), scene.sheetAt.y(), scene.sheet.width(),
                                         scene.sheet.height());
    // Album pixel -> client pixel (read lower down) -> sheet pixel.
    const QPoint offset = QPoint(0, pixelFloor(WindowedReadBelow, scale.y)) - placed.topLeft();
    plan.bands.push_back({QRect(QPoint(0, 0), plan.albumPixels), offset, scene.sheetAt,
                          shownSheet(scene, scale, scene.sheetAt)});
    return plan;
}

CapturePlan planBands(const CaptureScene& scene, const TwipsScale& scale, CapturePlan plan)
{
    plan.fullScreen = true;
    plan.surface = QSizeF(plan.sheetw, plan.sheeth);
    plan.albumPixels = pixelSize(scale, plan.surface);
    const double screenWidth = scene.screen.widthTwips();
    const double screenHeight = scene.screen.heightTwips();
    const double lowerTop = screenHeight - LowerBandRise;

    const Span left = span(0, screenWidth - 1, scale.x);
    const Span right = span(screenWidth, plan.sheetw, scale.x);
    const Span upper = span(0, lowerTop, scale.y);
    const Span lower = span(lowerTop - 1, plan.sheeth, scale.y);
    const Span screenTall = span(0, screenHeight - 1, scale.y);
    const struct
    {
        QRect album;
        QPointF sheetAt;
    } bands[] = {
        {spanRect(left, upper), QPointF(0, 0)},
        {spanRect(left, lower), QPointF(0, -lowerTop)},
        {spanRect(right, screenTall), QPointF(-screenWidth, 0)},
        {spanRect(right, lower), QPointF(-screenWidth, -lowerTop)},
    };
    const QRect album(QPoint(0, 0), plan.albumPixels);
    for (const auto& band : bands) {
        // Read and written at the same point of the sheet.
        plan.bands.push_back({band.album.intersected(album), QPoint(0, 0), band.sheetAt,
                              shownSheet(scene, scale, band.sheetAt)});
    }
    return plan;
}

} // namespace

CapturePlan planCapture(const CaptureScene& scene, CaptureVariant variant)
{
    const TwipsScale scale{scene.screen.twipsPerPixelX, scene.screen.twipsPerPixelY};
    CapturePlan plan;
    plan.sheetw = scene.sheet.width();
    plan.sheeth = scene.sheet.height();
    const double exportLimit = scene.screen.heightTwips() * 2 - LowerBandRise;
    if (variant == CaptureVariant::SheetExport && plan.sheeth > exportLimit)
        plan.sheeth = exportLimit;
    if (scene.screen.widthTwips() > scene.window.width())
        return planWindowed(scene, scale, plan);
    return planBands(scene, scale, plan);
}

} // namespace tavro
