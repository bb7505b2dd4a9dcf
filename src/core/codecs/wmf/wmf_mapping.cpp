/*
 * Tracks the map mode, window and viewport as records change them, and turns them into a
 * logical-to-device QTransform. The setters drop zero extents and unknown modes, so the window
 * extent is never zero when the transform divides by it. In a plain mapping the viewport follows
 * the absolute window extent until a viewport extent is set. Until then the window maps onto
 * itself at scale ±1, and a negative extent flips that axis.
 */
#include "wmf_mapping.h"

#include <QRect>

#include <algorithm>
#include <cmath>

namespace tavro::wmf {

ViewMapping ViewMapping::forPlaceable(const QRect& boundingBox, int unitsPerInch)
{
    ViewMapping mapping;
    mapping.deviceDpi_ = unitsPerInch;
    // Window and viewport both start as the box, so the mapping is the identity until the file
    // moves its window; that window is then stretched onto the box.
    mapping.windowOrg_ = mapping.viewportOrg_ = boundingBox.topLeft();
    mapping.windowExt_ = mapping.viewportExt_ = QPoint(boundingBox.width(), boundingBox.height());
    mapping.viewportFollowsWindow_ = false;
    return mapping;
}

ViewMapping ViewMapping::forPlain()
{
    return ViewMapping();
}

void ViewMapping::setMapMode(int mode)
{
    // Modes outside Text..Anisotropic are ignored and the current mode stays.
    if (mode >= map_mode::Text && mode <= map_mode::Anisotropic)
        mapMode_ = mode;
}

void ViewMapping::setWindowExt(QPoint extent)
{
    if (extent.x() == 0 || extent.y() == 0)
        return; // a window of no size maps nothing: refused as the original does
    // Records that the window extent was set, but only for an accepted extent.
    windowExt_ = extent;
    windowExtSet_ = true;
}

void ViewMapping::setViewportExt(QPoint extent)
{
    if (extent.x() == 0 || extent.y() == 0)
        return;
    viewportExt_ = extent;
    // From the first accepted viewport extent on, the window no longer drives the viewport.
    viewportFollowsWindow_ = false;
}

namespace {

QPoint scaled(QPoint extent, int xNum, int xDenom, int yNum, int yDenom)
{
    if (xDenom == 0 || yDenom == 0)
        return extent;
    // The 64-bit product avoids overflow and the division truncates. Example: 100 * 1 / 3 gives
    // 33. A result of 0 is refused by the setter.
    return QPoint(int(qint64(extent.x()) * xNum / xDenom), int(qint64(extent.y()) * yNum / yDenom));
}

} // namespace

QPoint ViewMapping::offsetBy(QPoint origin, QPoint offset)
{
    // Each origin coordinate is clamped to ±2^30.
    static constexpr qint64 Bound = qint64(1) << 30;
    const auto add = [](int a, int b) { return int(std::clamp(qint64(a) + b, -Bound, Bound)); };
    return QPoint(add(origin.x(), offset.x()), add(origin.y(), offset.y()));
}

void ViewMapping::scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    setWindowExt(scaled(windowExt_, xNum, xDenom, yNum, yDenom));
}

void ViewMapping::scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    // Scales the effective extent, so a viewport that still follows the window starts from the
    // absolute window extent and is then fixed.
    setViewportExt(scaled(effectiveViewportExt().toPoint(), xNum, xDenom, yNum, yDenom));
}

QPointF ViewMapping::effectiveViewportExt() const
{
    if (viewportFollowsWindow_)
        return QPointF(std::abs(windowExt_.x()), std::abs(windowExt_.y()));
    return viewportExt_;
}

double ViewMapping::deviceUnitsPerLogical() const
{
    // deviceDpi_ is units per inch for placeable files, else 96. Example: HiMetric at 96 gives 96
    // / 2540 ≈ 0.0378 device units per 0.01 mm.
    switch (mapMode_) {
    case map_mode::LoMetric:
        return deviceDpi_ / 254.0;
    case map_mode::HiMetric:
        return deviceDpi_ / 2540.0;
    case map_mode::LoEnglish:
        return deviceDpi_ / 100.0;
    case map_mode::HiEnglish:
        return deviceDpi_ / 1000.0;
    case map_mode::Twips:
        return deviceDpi_ / 1440.0;
    default:
        return 1.0;
    }
}

QTransform ViewMapping::logicalToDevice() const
{
    double scaleX = 1;
    double scaleY = 1;
    if (scalesWithExtents()) {
        const QPointF viewportExt = effectiveViewportExt();
        scaleX = viewportExt.x() / windowExt_.x();
        scaleY = viewportExt.y() / windowExt_.y();
        // Isotropic uses the smaller magnitude on both axes and keeps each sign. Example: viewport
        // 200 x 100 over window 100 x 100 gives 2 and 1, so both become 1.
        if (mapMode_ == map_mode::Isotropic) {
            const double common = std::min(std::abs(scaleX), std::abs(scaleY));
            scaleX = std::copysign(common, scaleX);
            scaleY = std::copysign(common, scaleY);
        }
    } else if (mapMode_ != map_mode::Text) {
        scaleX = deviceUnitsPerLogical();
        scaleY = -scaleX; // the metric and English modes count y upwards
    }
    // device = (logical - windowOrg) * scale + viewportOrg
    return QTransform(scaleX, 0, 0, scaleY, viewportOrg_.x() - windowOrg_.x() * scaleX,
                      viewportOrg_.y() - windowOrg_.y() * scaleY);
}

QRectF ViewMapping::windowInDevice() const
{
    const QRectF window(windowOrg_, QSizeF(windowExt_.x(), windowExt_.y()));
    // Normalizing first keeps negative extents from producing an inverted rectangle.
    return logicalToDevice().mapRect(window.normalized());
}

} // namespace tavro::wmf
