#pragma once

#include "wmf_objects.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRectF>

#include <optional>
#include <variant>

namespace tavro::wmf {

// A rectangle as the file gives it: two corners, in any order.
struct LogicalRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    QRectF toRectF() const { return QRectF(left, top, right - left, bottom - top).normalized(); }
};

// A rectangle given as origin and size; a negative size mirrors.
struct BlitRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One decoded record each: the parser checks every record and the player only draws.
namespace command {

enum class MappingKind
{
    WindowOrg,
    WindowExt,
    ViewportOrg,
    ViewportExt,
    OffsetWindowOrg,
    OffsetViewportOrg,
};
struct SetMapping
{
    MappingKind kind;
    QPoint value;
};
struct ScaleExtent
{
    bool viewport;
    int xNum, xDenom, yNum, yDenom;
};
struct SetMapMode
{
    int mode;
};

enum class Attribute
{
    BkMode,
    PolyFillMode,
    Rop2,
    TextAlign,
    TextCharExtra,
};
struct SetAttribute
{
    Attribute which;
    int value;
};
struct SetColor
{
    bool text; // text colour, else background colour
    QColor color;
};

struct CreateObject
{
    GdiObject object;
};
struct SelectObject
{
    int index;
};
struct DeleteObject
{
    int index;
};
struct SelectClipRegion
{
    int index;
};

struct SaveDC
{
};
struct RestoreDC
{
    int which; // < 0: relative to the newest, > 0: absolute
};

struct ClipRect
{
    LogicalRect rect;
    bool exclude;
};
struct OffsetClip
{
    QPoint offset;
};

struct MoveTo
{
    QPoint point;
};
struct LineTo
{
    QPoint point;
};
struct Poly
{
    QPolygon points;
    bool closed; // polygon (filled) or polyline
};
struct PolyPolygon
{
    QList<QPolygon> polygons;
};

enum class ShapeKind
{
    Rectangle,
    Ellipse,
};
struct Shape
{
    ShapeKind kind;
    LogicalRect rect;
};
struct RoundRect
{
    LogicalRect rect;
    int cornerWidth;
    int cornerHeight;
};

enum class ArcKind
{
    Arc,
    Pie,
    Chord,
};
struct ArcShape
{
    ArcKind kind;
    LogicalRect rect;
    QPoint start;
    QPoint end;
};

struct SetPixel
{
    QPoint point;
    QColor color;
};

enum class RegionPaint
{
    Fill,   // with a given brush
    Paint,  // with the selected brush
    Frame,  // outline with a given brush
    Invert, // invert the pixels
};
struct PaintRegion
{
    RegionPaint how;
    int regionIndex;
    int brushIndex;  // Fill and Frame only
    QSize frameSize; // Frame only, logical units
};

struct Text
{
    QPoint origin;
    QByteArray bytes;
    quint16 options = 0;             // ExtTextOut flags
    std::optional<LogicalRect> rect; // opaque or clip rectangle
    QList<int> dx;                   // advance per byte, logical units; may be empty
};

// A rectangle filled by a raster operation with the brush, without a bitmap.
struct PatternBlit
{
    BlitRect dest;
    quint32 rop;
};

// A bitmap stretched from `source` (top-down pixel rectangle of `image`) onto `dest`.
struct Bitmap
{
    QImage image;
    BlitRect source;
    BlitRect dest;
    quint32 rop;
};

} // namespace command

using Command =
    std::variant<command::SetMapping, command::ScaleExtent, command::SetMapMode,
                 command::SetAttribute, command::SetColor, command::CreateObject,
                 command::SelectObject, command::DeleteObject, command::SelectClipRegion,
                 command::SaveDC, command::RestoreDC, command::ClipRect, command::OffsetClip,
                 command::MoveTo, command::LineTo, command::Poly, command::PolyPolygon,
                 command::Shape, command::RoundRect, command::ArcShape, command::SetPixel,
                 command::PaintRegion, command::Text, command::PatternBlit, command::Bitmap>;

} // namespace tavro::wmf
