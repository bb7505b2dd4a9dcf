/*
 * Player is the visitor that std::visit calls for each command. Each handler either updates
 * DrawingState (mapping, attributes, selected objects, saved states, clip) or draws through
 * prepareShape, paintPath and fillRect. The clip is kept as a region in base coordinates and
 * applied lazily: setClip marks it dirty, and noteDrawing applies it just before the next drawing.
 * It is applied by restoring and re-saving the single painter level that play pushes. A deadline
 * and a rasterizing budget can stop play early, and firstWindow_ records the window in force at
 * the first drawing.
 */
#include "wmf_player.h"

#include "wmf_path_cost.h"

#include <QDeadlineTimer>
#include <QPaintEngine>
#include <QPainterPath>

#include <cmath>

namespace tavro::wmf {

// base_ is whatever transform the painter has on entry, and every later world transform is built
// on top of it.
Player::Player(QPainter& painter, const ViewMapping& initialMapping,
               const QTransform& deviceToTarget, const QRectF& bounds, int objectCount,
               FaceResolver resolver)
    : painter_(painter), base_(painter.worldTransform()), deviceToTarget_(deviceToTarget),
      bounds_(bounds), resolver_(std::move(resolver)), objects_(objectCount)
{
    state_.mapping = initialMapping;
    // A recording only measures; what costs is turning shapes into pixels.
    const QPaintEngine* engine = painter.paintEngine();
    // Under a recording engine rasterizes_ is false, so paintPath neither charges work nor changes
    // antialiasing.
    rasterizes_ = engine && engine->type() != QPaintEngine::Picture;
}

bool Player::play(const std::vector<Command>& commands, std::chrono::milliseconds timeBudget)
{
    const QDeadlineTimer deadline(timeBudget);
    bool finished = true;
    // Clipping is replaced by restoring the painter to how it came: one saved level.
    painter_.save();
    for (const Command& command : commands) {
        // Once the first window is known, a measuring play has all it needs.
        if (stopOnceFramed_ && firstWindow_)
            break;
        // The work budget is checked before each command; paintPath sets outOfWork_ when the
        // budget is exceeded.
        if (outOfWork_ || deadline.hasExpired()) {
            finished = false;
            break;
        }
        std::visit(*this, command);
    }
    // Undoes the saved level and, with it, any clip applied during play.
    painter_.restore();
    // When nothing was drawn, the window as it stands after the last command is used instead.
    if (!drawn_ && state_.mapping.windowExtSet())
        firstWindow_ = state_.mapping.windowInDevice();
    // outOfWork_ is tested again because the last command can exhaust the budget after the loop's
    // own check.
    return finished && !outOfWork_;
}

QTransform Player::logicalToTarget() const
{
    // In Qt's row-vector order the left factor applies first: logical to device, then device to
    // base.
    return state_.mapping.logicalToDevice() * deviceToTarget_;
}

void Player::noteDrawing()
{
    // The window is recorded once, at the first drawing only; later window changes leave it alone.
    if (!drawn_) {
        drawn_ = true;
        if (state_.mapping.windowExtSet())
            firstWindow_ = state_.mapping.windowInDevice();
    }
    // Several clip changes between drawings cost a single restore and save.
    if (clipDirty_)
        applyClip();
}

// --- mapping and attributes ---

void Player::operator()(const command::SetMapping& c)
{
    using command::MappingKind;
    ViewMapping& mapping = state_.mapping;
    switch (c.kind) {
    case MappingKind::WindowOrg:
        mapping.setWindowOrg(c.value);
        break;
    case MappingKind::WindowExt:
        mapping.setWindowExt(c.value);
        break;
    case MappingKind::ViewportOrg:
        mapping.setViewportOrg(c.value);
        break;
    case MappingKind::ViewportExt:
        mapping.setViewportExt(c.value);
        break;
    case MappingKind::OffsetWindowOrg:
        mapping.offsetWindowOrg(c.value);
        break;
    case MappingKind::OffsetViewportOrg:
        mapping.offsetViewportOrg(c.value);
        break;
    }
}

void Player::operator()(const command::ScaleExtent& c)
{
    if (c.viewport)
        state_.mapping.scaleViewportExt(c.xNum, c.xDenom, c.yNum, c.yDenom);
    else
        state_.mapping.scaleWindowExt(c.xNum, c.xDenom, c.yNum, c.yDenom);
}

void Player::operator()(const command::SetMapMode& c)
{
    state_.mapping.setMapMode(c.mode);
}

void Player::operator()(const command::SetAttribute& c)
{
    using command::Attribute;
    switch (c.which) {
    case Attribute::BkMode:
        // Values other than the two known modes are ignored, and the previous mode stays.
        if (c.value == background_mode::Transparent || c.value == background_mode::Opaque)
            state_.backgroundMode = c.value;
        break;
    case Attribute::PolyFillMode:
        if (c.value == fill_mode::Alternate || c.value == fill_mode::Winding)
            state_.polyFillMode = c.value;
        break;
    case Attribute::Rop2:
        // Stored as given; setRasterMode draws unknown values as a plain copy.
        state_.rop2 = c.value;
        break;
    case Attribute::TextAlign:
        state_.textAlign = c.value;
        break;
    case Attribute::TextCharExtra:
        state_.textCharExtra = c.value;
        break;
    }
}

void Player::operator()(const command::SetColor& c)
{
    (c.text ? state_.textColor : state_.backgroundColor) = c.color;
}

// --- objects ---

const GdiObject* Player::object(int index) const
{
    return objects_.find(index);
}

void Player::operator()(const command::CreateObject& c)
{
    objects_.create(c.object);
}

void Player::operator()(const command::SelectObject& c)
{
    // A missing or deleted index does nothing, and so does a monostate object. Selecting a region
    // sets the clip immediately instead of being stored.
    const GdiObject* selected = object(c.index);
    if (!selected)
        return;
    if (const auto* pen = std::get_if<LogicalPen>(selected))
        state_.pen = *pen;
    else if (const auto* brush = std::get_if<LogicalBrush>(selected))
        state_.brush = *brush;
    else if (const auto* font = std::get_if<LogicalFont>(selected))
        state_.font = *font;
    else if (const auto* region = std::get_if<LogicalRegion>(selected))
        setClip(targetRegion(region->region));
}

void Player::operator()(const command::DeleteObject& c)
{
    // The state holds copies of what was selected, so deleting an object leaves the current pen,
    // brush and font as they are.
    objects_.remove(c.index);
}

// --- saved states and clipping ---

void Player::operator()(const command::SaveDC&)
{
    // Saves past the deepest level are counted, not kept: each would hold a whole state.
    if (saved_.size() < size_t(limits::MaxSavedStates))
        saved_.push_back(state_);
    else
        ++savesDropped_;
}

void Player::operator()(const command::RestoreDC& c)
{
    // A negative argument counts back from the top of the stack, and a positive one is a 1-based
    // absolute level. With 3 states kept and 2 dropped, -1 gives keep = 4, which only lowers
    // savesDropped_ to 1. An argument of -3 gives keep = 2, which restores saved_[2] and shrinks
    // the stack to 2.
    const auto kept = qint64(saved_.size());
    const qint64 depth = kept + savesDropped_;
    const qint64 keep = c.which < 0 ? depth + c.which : qint64(c.which) - 1;
    if (c.which == 0 || keep < 0 || keep >= depth)
        return;
    if (keep >= kept) {
        // A state that was not kept: the levels above it go, the state stays as it is.
        savesDropped_ = int(keep - kept);
        return;
    }
    savesDropped_ = 0;
    state_ = saved_[size_t(keep)];
    saved_.resize(size_t(keep));
    // The restored state may carry a different clip.
    clipDirty_ = true;
}

void Player::setClip(std::optional<QRegion> clip)
{
    state_.clip = std::move(clip);
    clipDirty_ = true;
}

void Player::applyClip()
{
    // Restoring and re-saving returns the painter to how it was at the start of play, which drops
    // the previous clip. The transform becomes base_ because the region is in base coordinates.
    painter_.restore();
    painter_.save();
    if (state_.clip) {
        painter_.setWorldTransform(base_);
        // The intersection also keeps any clip the caller had set before play.
        painter_.setClipRegion(*state_.clip, Qt::IntersectClip);
    }
    clipDirty_ = false;
}

// Our mappings only scale and shift, so logical rectangles stay rectangles: whole
// target pixels, cut to what can be seen so no coordinate overflows.
QRegion Player::targetRegion(const QRegion& logical) const
{
    // For example, at scale 2 the logical rect (0, 0, 10×10) maps to 0..20. The inclusive corners
    // (0, 0) and (19, 19) then cover exactly 20×20 pixels.
    const QTransform toTarget = logicalToTarget();
    QRegion result;
    for (const QRect& rect : logical) {
        const QRectF mapped = toTarget.mapRect(QRectF(rect)) & bounds_;
        if (mapped.isEmpty())
            continue;
        result += QRect(
            QPoint(int(std::lround(mapped.left())), int(std::lround(mapped.top()))),
            QPoint(int(std::lround(mapped.right())) - 1, int(std::lround(mapped.bottom())) - 1));
    }
    return result;
}

void Player::operator()(const command::SelectClipRegion& c)
{
    const GdiObject* selected = object(c.index);
    const auto* region = selected ? std::get_if<LogicalRegion>(selected) : nullptr;
    // An index that is not a region clears the clip, so that everything can be seen again.
    setClip(region ? std::optional(targetRegion(region->region)) : std::nullopt);
}

void Player::operator()(const command::ClipRect& c)
{
    const QRectF logical = c.rect.toRectF();
    const QRegion rect = targetRegion(QRegion(logical.toRect()));
    if (c.exclude)
        setClip((state_.clip ? *state_.clip : QRegion(bounds_.toAlignedRect())) - rect);
    else
        setClip(state_.clip ? *state_.clip & rect : rect);
}

void Player::operator()(const command::OffsetClip& c)
{
    if (!state_.clip)
        return;
    const QTransform toTarget = logicalToTarget();
    // Subtracting the mapped origin leaves only the scale. For example, at scale 2 an offset of
    // (5, 3) moves the clip by (10, 6).
    const QPointF shift = toTarget.map(QPointF(c.offset)) - toTarget.map(QPointF(0, 0));
    if (std::abs(shift.x()) > bounds_.width() + 1 || std::abs(shift.y()) > bounds_.height() + 1)
        setClip(QRegion()); // moved out of sight
    else
        setClip(state_.clip->translated(shift.toPoint()));
}

// --- pens, brushes and raster modes ---

QPen Player::shapePen() const
{
    const LogicalPen& pen = state_.pen;
    const int style = pen.style & pen_style::StyleMask;
    if (style == pen_style::Null)
        return Qt::NoPen;
    QPen result(pen.color);
    const QTransform toBase = logicalToTarget() * base_;
    // The square root of the absolute determinant is the mean scale from logical units to the
    // painter's device. At scale 0.5 a pen 2 units wide comes to 1.0, so it is drawn as a
    // hairline.
    const double scale = std::sqrt(std::abs(toBase.determinant()));
    const bool thin = pen.width == 0 || pen.width * scale <= 1.0;
    if (thin) {
        // Dash and dot styles are applied only to these one-pixel pens.
        result.setWidth(0); // one pixel whatever the scale
        switch (style) {
        case pen_style::Dash:
            result.setStyle(Qt::DashLine);
            break;
        case pen_style::Dot:
        case pen_style::Alternate:
            result.setStyle(Qt::DotLine);
            break;
        case pen_style::DashDot:
            result.setStyle(Qt::DashDotLine);
            break;
        case pen_style::DashDotDot:
            result.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
        }
    } else {
        result.setWidthF(pen.width); // wide pens are always solid
    }
    switch (pen.style & pen_style::EndCapMask) {
    case pen_style::EndCapSquare:
        result.setCapStyle(Qt::SquareCap);
        break;
    case pen_style::EndCapFlat:
        result.setCapStyle(Qt::FlatCap);
        break;
    default:
        result.setCapStyle(Qt::RoundCap);
    }
    switch (pen.style & pen_style::JoinMask) {
    case pen_style::JoinBevel:
        result.setJoinStyle(Qt::BevelJoin);
        break;
    case pen_style::JoinMiter:
        result.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        result.setJoinStyle(Qt::RoundJoin);
    }
    return result;
}

QBrush Player::qtBrush(const LogicalBrush& brush) const
{
    switch (brush.style) {
    case brush_style::Null:
        return Qt::NoBrush;
    case brush_style::Hatched: {
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
        // A hatch index of 6 or more draws solid.
        return QBrush(brush.color, brush.hatch < 6 ? hatches[brush.hatch] : Qt::SolidPattern);
    }
    case brush_style::Pattern: {
        if (brush.pattern.isNull())
            return QBrush(brush.color);
        // Tiles stay in device pixels, anchored at the picture's origin.
        QBrush pattern(brush.pattern);
        // The product reduces to the inverse of logicalToTarget. Under the world transform set in
        // prepareShape, the tile's mapping therefore collapses to base_: one image pixel per base
        // unit, starting at the base origin.
        pattern.setTransform(base_ * (logicalToTarget() * base_).inverted());
        return pattern;
    }
    default:
        return QBrush(brush.color);
    }
}

void Player::setRasterMode(int mode)
{
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    switch (mode) {
    case rop2::Not:
        composition = QPainter::RasterOp_NotDestination;
        break;
    case rop2::XorPen:
        composition = QPainter::RasterOp_SourceXorDestination;
        break;
    case rop2::NotXorPen:
        composition = QPainter::RasterOp_NotSourceXorDestination;
        break;
    case rop2::MaskPen:
        composition = QPainter::RasterOp_SourceAndDestination;
        break;
    case rop2::MergePen:
        composition = QPainter::RasterOp_SourceOrDestination;
        break;
    case rop2::NotCopyPen:
        composition = QPainter::RasterOp_NotSource;
        break;
    default:
        break;
    }
    const QPaintEngine* engine = painter_.paintEngine();
    // An engine without raster operations draws these modes as a plain copy.
    if (composition != QPainter::CompositionMode_SourceOver &&
        !(engine && engine->hasFeature(QPaintEngine::RasterOpModes)))
        composition = QPainter::CompositionMode_SourceOver;
    painter_.setCompositionMode(composition);
}

bool Player::prepareShape(bool fill)
{
    // A null operation returns early, before noteDrawing, so it never counts as the first drawing.
    if (state_.rop2 == rop2::Nop)
        return false;
    noteDrawing();
    painter_.setWorldTransform(logicalToTarget() * base_);
    QPen pen = shapePen();
    QBrush brush = fill ? qtBrush(state_.brush) : QBrush(Qt::NoBrush);
    // Black and white recolour only a pen or brush that is present; no pen and no brush stay as
    // they are.
    if (state_.rop2 == rop2::Black || state_.rop2 == rop2::White) {
        const QColor colour = state_.rop2 == rop2::Black ? Qt::black : Qt::white;
        if (pen.style() != Qt::NoPen)
            pen.setColor(colour);
        if (brush.style() != Qt::NoBrush)
            brush = QBrush(colour);
    }
    painter_.setPen(pen);
    painter_.setBrush(brush);
    painter_.setBackground(state_.backgroundColor);
    painter_.setBackgroundMode(
        state_.backgroundMode == background_mode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    setRasterMode(state_.rop2);
    return true;
}

void Player::paintPath(const QPainterPath& path)
{
    const bool antialiased = painter_.testRenderHint(QPainter::Antialiasing);
    if (rasterizes_) {
        const PathCost cost = measurePath(path, logicalToTarget(), bounds_);
        // Hairlines are drawn along their length; fills and wide pens are scanned.
        const bool filled = painter_.brush().style() != Qt::NoBrush;
        const bool outlined = painter_.pen().style() != Qt::NoPen && !painter_.pen().isCosmetic();
        // A fill and a wide pen each add the path's fill work, while hairlines add nothing. For
        // example, a fill work of 1e5 that is both filled and outlined adds 2e5.
        rasterWork_ += cost.fillWork() * (int(filled) + int(outlined));
        if (rasterWork_ > limits::PlayRasterWork) {
            outOfWork_ = true;
            // This path is not drawn, and play stops before the next command.
            return;
        }
        // Without antialiasing such an outline takes a moment, and looks no worse.
        if (cost.edgeLength > limits::MaxAntialiasedEdgeLength)
            painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    const QBrush brush = painter_.brush();
    if (brush.style() != Qt::NoBrush)
        painter_.fillPath(path, brush);
    const QPen pen = painter_.pen();
    if (pen.style() == Qt::NoPen) {
        painter_.setRenderHint(QPainter::Antialiasing, antialiased);
        return;
    }
    if (pen.isCosmetic()) {
        // A hairline at whole coordinates lights the pixel below and right of them, as
        // the original does, not half of two pixels.
        const QTransform world = painter_.worldTransform();
        // Composed after the world transform, so the half-unit shift is in base coordinates.
        painter_.setWorldTransform(world * QTransform::fromTranslate(0.5, 0.5));
        painter_.strokePath(path, pen);
        painter_.setWorldTransform(world);
    } else {
        painter_.strokePath(path, pen);
    }
    // Restores the caller's antialiasing hint after any change made above.
    painter_.setRenderHint(QPainter::Antialiasing, antialiased);
}

void Player::fillRect(const QRectF& logicalRect, const QBrush& brush,
                      QPainter::CompositionMode mode)
{
    noteDrawing();
    painter_.setWorldTransform(logicalToTarget() * base_);
    painter_.setBackground(state_.backgroundColor);
    painter_.setBackgroundMode(
        state_.backgroundMode == background_mode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    const QPaintEngine* engine = painter_.paintEngine();
    // This test relies on Qt listing the raster-operation modes after all the other composition
    // modes. When the engine lacks them, nothing is drawn at all, unlike setRasterMode, which
    // falls back to a plain copy.
    const bool rasterOp = mode >= QPainter::RasterOp_SourceOrDestination;
    if (rasterOp && !(engine && engine->hasFeature(QPaintEngine::RasterOpModes)))
        return;
    painter_.setCompositionMode(mode);
    painter_.fillRect(logicalRect, brush);
}

} // namespace tavro::wmf
