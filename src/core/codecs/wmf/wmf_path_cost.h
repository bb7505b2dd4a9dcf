#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

namespace tavro::wmf {

// What filling a path costs a rasterizer, measured where it can be seen: how many
// times its edges cross a scan line, over how many scan lines, and how long its edges
// are in pixels (what an antialiased fill's cells grow with). Curves count by their
// control polygon, which is never shorter than the curve.
struct PathCost
{
    double scanLineCrossings = 0;
    double scanLines = 0;
    double edgeLength = 0;

    // A scan-line fill sorts the crossings of every line: the more edges meet a line,
    // the more each crossing costs.
    double fillWork() const;
};

PathCost measurePath(const QPainterPath& path, const QTransform& toTarget, const QRectF& view);

} // namespace tavro::wmf
