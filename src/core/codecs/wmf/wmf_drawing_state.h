#pragma once

#include "wmf_mapping.h"
#include "wmf_objects.h"

#include <QColor>
#include <QPointF>
#include <QRegion>

#include <optional>

namespace tavro::wmf {

namespace background_mode {
constexpr int Transparent = 1;
constexpr int Opaque = 2;
} // namespace background_mode

namespace fill_mode {
constexpr int Alternate = 1;
constexpr int Winding = 2;
} // namespace fill_mode

namespace rop2 {
constexpr int Black = 1;
constexpr int NotCopyPen = 4;
constexpr int Not = 6;
constexpr int XorPen = 7;
constexpr int MaskPen = 9;
constexpr int NotXorPen = 10;
constexpr int Nop = 11;
constexpr int CopyPen = 13;
constexpr int MergePen = 15;
constexpr int White = 16;
} // namespace rop2

namespace text_align {
constexpr int UpdateCurrentPosition = 0x0001;
constexpr int HorizontalMask = 0x0006;
constexpr int Right = 0x0002;
constexpr int Center = 0x0006;
constexpr int VerticalMask = 0x0018;
constexpr int Bottom = 0x0008;
constexpr int Baseline = 0x0018;
} // namespace text_align

// Everything SaveDC keeps and RestoreDC brings back. Selected objects are held by
// value, so deleting an object from the table does not change what is drawn with.
struct DrawingState
{
    ViewMapping mapping;
    LogicalPen pen;
    LogicalBrush brush;
    LogicalFont font;
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    int backgroundMode = background_mode::Opaque;
    int polyFillMode = fill_mode::Alternate;
    int rop2 = rop2::CopyPen;
    int textAlign = 0;
    int textCharExtra = 0;
    QPointF currentPosition;     // logical
    std::optional<QRegion> clip; // target pixels; none: the whole picture
};

} // namespace tavro::wmf
