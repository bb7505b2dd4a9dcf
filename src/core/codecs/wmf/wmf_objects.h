#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <variant>

namespace tavro::wmf {

// The drawing objects a file creates, in its own units and terms; the player turns
// them into Qt pens, brushes and fonts when it draws.

struct LogicalPen
{
    quint16 style = 0; // line style in the low nibble, cap and join above
    int width = 0;     // logical units; 0 draws one device pixel
    QColor color = Qt::black;
};

struct LogicalBrush
{
    quint16 style = 0; // solid, null, hatched or pattern
    QColor color = Qt::white;
    quint16 hatch = 0;
    QImage pattern; // pattern brushes only
};

struct LogicalFont
{
    int height = 0; // < 0: character height, > 0: cell height, 0: default
    int width = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charset = 0;
    QByteArray faceName; // raw bytes, decoded with the charset when used
};

// A region in logical units.
struct LogicalRegion
{
    QRegion region;
};

// What one slot of the object table holds. monostate: an object this player does not
// draw with (palettes, device-dependent pattern brushes), kept so indices stay right.
using GdiObject =
    std::variant<std::monostate, LogicalPen, LogicalBrush, LogicalFont, LogicalRegion>;

namespace pen_style {
constexpr quint16 Solid = 0;
constexpr quint16 Dash = 1;
constexpr quint16 Dot = 2;
constexpr quint16 DashDot = 3;
constexpr quint16 DashDotDot = 4;
constexpr quint16 Null = 5;
constexpr quint16 Alternate = 8;
constexpr quint16 StyleMask = 0x000F;
constexpr quint16 EndCapSquare = 0x0100;
constexpr quint16 EndCapFlat = 0x0200;
constexpr quint16 EndCapMask = 0x0F00;
constexpr quint16 JoinBevel = 0x1000;
constexpr quint16 JoinMiter = 0x2000;
constexpr quint16 JoinMask = 0xF000;
} // namespace pen_style

namespace brush_style {
constexpr quint16 Solid = 0;
constexpr quint16 Null = 1;
constexpr quint16 Hatched = 2;
constexpr quint16 Pattern = 3;
} // namespace brush_style

} // namespace tavro::wmf
