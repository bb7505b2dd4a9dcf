// Lines, shapes, regions and bitmaps.
#include "wmf_player.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace tavro::wmf {
namespace {

constexpr quint32 RopSrcPaint = 0x00EE0086;
constexpr quint32 RopSrcAnd = 0x008800C6;
constexpr quint32 RopSrcInvert = 0x00660046;
constexpr quint32 RopNotSrcCopy = 0x00330008;
constexpr quint32 RopBlackness = 0x00000042;
constexpr quint32 RopWhiteness = 0x00FF0062;
constexpr quint32 RopDstInvert = 0x00550009;
constexpr quint32 RopPatInvert = 0x005A0049;

// Degrees into (0, 360].
double positiveTurn(double degrees)
{
    double turn = std::fmod(degrees, 360.0);
    if (turn <= 0)
        turn += 360.0;
    return turn;
}

// A rectangle with a negative size turned the right way, and whether it was mirrored.
QRectF normalized(const BlitRect& rect, bool& mirrorX, bool& mirrorY)
{
    QRectF result(rect.x, rect.y, rect.width, rect.height);
    if (rect.width < 0) {
        mirrorX = !mirrorX;
        result.setLeft(rect.x + rect.width);
        result.setRight(rect.x);
    }
    if (rect.height < 0) {
        mirrorY = !mirrorY;
        result.setTop(rect.y + rect.height);
        result.setBottom(rect.y);
    }
    return result;
}

} // namespace

void Player::operator()(const command::MoveTo& c)
{
    state_.currentPosition = c.point;
}

void Player::operator()(const command::LineTo& c)
{
    if (prepareShape(false)) {
        QPainterPath line(state_.currentPosition);
        line.lineTo(c.point);
        paintPath(line);
    }
    state_.currentPosition = c.point;
}

void Player::operator()(const command::Poly& c)
{
    if (c.points.isEmpty() || !prepareShape(c.closed))
        return;
    QPainterPath path;
    path.setFillRule(state_.polyFillMode == fill_mode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    path.addPolygon(QPolygonF(c.points));
    if (c.closed)
        path.closeSubpath();
    paintPath(path);
}

void Player::operator()(const command::PolyPolygon& c)
{
    if (!prepareShape(true))
        return;
    QPainterPath path;
    path.setFillRule(state_.polyFillMode == fill_mode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const QPolygon& polygon : c.polygons) {
        if (polygon.isEmpty())
            continue;
        path.addPolygon(QPolygonF(polygon));
        path.closeSubpath();
    }
    paintPath(path);
}

void Player::operator()(const command::Shape& c)
{
    if (!prepareShape(true))
        return;
    QPainterPath path;
    if (c.kind == command::ShapeKind::Rectangle)
        path.addRect(c.rect.toRectF());
    else
        path.addEllipse(c.rect.toRectF());
    paintPath(path);
}

void Player::operator()(const command::RoundRect& c)
{
    if (!prepareShape(true))
        return;
    QPainterPath path;
    path.addRoundedRect(c.rect.toRectF(), std::abs(c.cornerWidth) / 2.0,
                        std::abs(c.cornerHeight) / 2.0, Qt::AbsoluteSize);
    paintPath(path);
}

void Player::operator()(const command::ArcShape& c)
{
    const QRectF rect = c.rect.toRectF();
    if (rect.isEmpty() || !prepareShape(c.kind != command::ArcKind::Arc))
        return;
    // The ends lie where rays from the centre through the given points meet the
    // ellipse; as parameters of the ellipse that is the angle in a unit circle.
    const QPointF centre = rect.center();
    auto parameterOf = [&](QPoint point) {
        return qRadiansToDegrees(std::atan2(-(point.y() - centre.y()) / (rect.height() / 2),
                                            (point.x() - centre.x()) / (rect.width() / 2)));
    };
    const double start = parameterOf(c.start);
    const double end = parameterOf(c.end);
    // Counter-clockwise as seen: in logical terms the other way round when the
    // mapping mirrors the picture.
    const bool mirrored = painter_.worldTransform().determinant() < 0;
    const double sweep = mirrored ? -positiveTurn(start - end) : positiveTurn(end - start);

    QPainterPath path;
    if (c.kind == command::ArcKind::Pie)
        path.moveTo(centre);
    else
        path.arcMoveTo(rect, start);
    path.arcTo(rect, start, sweep);
    if (c.kind != command::ArcKind::Arc)
        path.closeSubpath();
    paintPath(path);
}

void Player::operator()(const command::SetPixel& c)
{
    noteDrawing();
    // One device pixel: at least one pixel of the target, whatever the scale.
    QRectF pixel = logicalToTarget().mapRect(QRectF(c.point, QSizeF(1, 1)));
    pixel.setWidth(std::max(pixel.width(), 1.0));
    pixel.setHeight(std::max(pixel.height(), 1.0));
    painter_.setWorldTransform(base_);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.fillRect(pixel, c.color);
}

void Player::operator()(const command::PaintRegion& c)
{
    const GdiObject* regionObject = object(c.regionIndex);
    const auto* region = regionObject ? std::get_if<LogicalRegion>(regionObject) : nullptr;
    if (!region || region->region.isEmpty())
        return;
    QBrush brush = qtBrush(state_.brush);
    if (c.how == command::RegionPaint::Fill || c.how == command::RegionPaint::Frame) {
        const GdiObject* brushObject = object(c.brushIndex);
        const auto* given = brushObject ? std::get_if<LogicalBrush>(brushObject) : nullptr;
        if (!given)
            return;
        brush = qtBrush(*given);
    }
    QRegion area = region->region;
    if (c.how == command::RegionPaint::Frame) {
        // The frame is what an inward shift by its width in any direction leaves.
        const int dx = std::abs(c.frameSize.width());
        const int dy = std::abs(c.frameSize.height());
        const QRegion inner = area.translated(dx, 0) & area.translated(-dx, 0) &
                              area.translated(0, dy) & area.translated(0, -dy);
        area -= inner;
    }
    noteDrawing();
    QPainterPath path;
    path.addRegion(area);
    painter_.setWorldTransform(logicalToTarget() * base_);
    painter_.setPen(Qt::NoPen);
    if (c.how == command::RegionPaint::Invert) {
        painter_.setBrush(Qt::black);
        setRasterMode(rop2::Not);
    } else {
        painter_.setBrush(brush);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter_.drawPath(path);
}

void Player::operator()(const command::PatternBlit& c)
{
    bool mirrorX = false;
    bool mirrorY = false;
    const QRectF rect = normalized(c.dest, mirrorX, mirrorY);
    switch (c.rop) {
    case RopBlackness:
        fillRect(rect, Qt::black);
        break;
    case RopWhiteness:
        fillRect(rect, Qt::white);
        break;
    case RopDstInvert:
        fillRect(rect, Qt::black, QPainter::RasterOp_NotDestination);
        break;
    case RopPatInvert:
        fillRect(rect, qtBrush(state_.brush), QPainter::RasterOp_SourceXorDestination);
        break;
    default: // the pattern copy, and what we approximate by it
        fillRect(rect, qtBrush(state_.brush));
        break;
    }
}

void Player::operator()(const command::Bitmap& c)
{
    bool mirrorX = false;
    bool mirrorY = false;
    const QRectF source = normalized(c.source, mirrorX, mirrorY);
    const QRectF dest = normalized(c.dest, mirrorX, mirrorY);
    if (source.isEmpty() || dest.isEmpty())
        return;
    noteDrawing();

    // Bitmap pixels onto the destination, mirrored where the sizes were negative: the
    // source rectangle may name any size, so nothing is ever copied at its size.
    const double scaleX = dest.width() / source.width();
    const double scaleY = dest.height() / source.height();
    const QTransform sourceToDest(
        mirrorX ? -scaleX : scaleX, 0, 0, mirrorY ? -scaleY : scaleY,
        mirrorX ? dest.right() + source.left() * scaleX : dest.left() - source.left() * scaleX,
        mirrorY ? dest.bottom() + source.top() * scaleY : dest.top() - source.top() * scaleY);

    // Source rectangles are whole pixels: only what lies on the bitmap is drawn from it.
    const QRect sourcePixels = source.toRect();
    const QRect inside = sourcePixels & c.image.rect();
    QImage image = c.image;
    QRect imageSource = inside;
    if (c.rop == RopNotSrcCopy && !inside.isEmpty()) {
        image = c.image.copy(inside);
        image.invertPixels();
        imageSource = image.rect();
    }
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (c.rop) {
    case RopSrcPaint:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case RopSrcAnd:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case RopSrcInvert:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    default: // copies, and raster operations we draw as copies
        break;
    }
    const QPaintEngine* engine = painter_.paintEngine();
    if (!(engine && engine->hasFeature(QPaintEngine::RasterOpModes)))
        mode = QPainter::CompositionMode_SourceOver;

    const QTransform toBase = logicalToTarget() * base_;
    // Enlarged bitmaps keep hard pixel edges, as the original stretch does; reduced
    // ones are smoothed so photos stay clean.
    const QRectF shown = toBase.mapRect(dest);
    const bool reduced = shown.width() < source.width() || shown.height() < source.height();
    painter_.setWorldTransform(sourceToDest * toBase);
    painter_.setCompositionMode(mode);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, reduced);
    // Beyond the bitmap's edge a copy finds black (white, inverted).
    const QColor beyond = c.rop == RopNotSrcCopy ? Qt::white : Qt::black;
    for (const QRect& outside : QRegion(sourcePixels) - QRegion(inside))
        painter_.fillRect(outside, beyond);
    if (!inside.isEmpty())
        painter_.drawImage(inside, image, imageSource);
}

} // namespace tavro::wmf
