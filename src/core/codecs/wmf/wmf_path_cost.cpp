/*
 * Estimates the raster work of filling a path in target coordinates, counting only what falls
 * inside the view. measurePath maps each element, adds the vertical span of every edge inside the
 * view as scan-line crossings, and adds the edge's length between clamped endpoints. fillWork then
 * weights the crossings by how crowded each scan line is.
 */
#include "wmf_path_cost.h"

#include <algorithm>
#include <cmath>

namespace tavro::wmf {
namespace {

QPointF clamped(QPointF point, const QRectF& view)
{
    return QPointF(std::clamp(point.x(), view.left(), view.right()),
                   std::clamp(point.y(), view.top(), view.bottom()));
}

} // namespace

double PathCost::fillWork() const
{
    // For example, 1000 crossings over 100 lines is 10 per line, so the work is about 1000 × log2
    // 10 ≈ 3322. At two or fewer crossings per line the factor stays at 1.
    const double perLine = scanLines > 0 ? scanLineCrossings / scanLines : 0;
    return scanLineCrossings * std::max(1.0, std::log2(std::max(perLine, 1.0)));
}

PathCost measurePath(const QPainterPath& path, const QTransform& toTarget, const QRectF& view)
{
    PathCost cost;
    // The extremes start inverted, so an empty path gives a negative span, which the clamp in the
    // final calculation turns into 0 scan lines.
    double top = view.bottom();
    double bottom = view.top();
    QPointF previous;
    QPointF subpathStart;
    // Only the part of each edge's vertical span that lies within the view counts as crossings.
    auto edgeTo = [&](QPointF point) {
        const double from = std::max(std::min(previous.y(), point.y()), view.top());
        const double to = std::min(std::max(previous.y(), point.y()), view.bottom());
        cost.scanLineCrossings += std::max(0.0, to - from);
        const QPointF start = clamped(previous, view);
        const QPointF end = clamped(point, view);
        cost.edgeLength += std::hypot(end.x() - start.x(), end.y() - start.y());
        previous = point;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point = toTarget.map(QPointF(element.x, element.y));
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
        if (element.isMoveTo()) {
            edgeTo(subpathStart); // a fill closes every subpath
            previous = subpathStart = point;
        } else {
            edgeTo(point);
        }
    }
    // Closes the last subpath, which no later move closes.
    edgeTo(subpathStart);
    cost.scanLines = std::max(0.0, std::min(bottom, view.bottom()) - std::max(top, view.top()));
    return cost;
}

} // namespace tavro::wmf
