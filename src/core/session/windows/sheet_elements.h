#pragma once

#include "forms/twips_scale.h"

#include <QRect>

#include <optional>
#include <vector>

namespace tavro {

class Control;
class SheetWindow;

// The visible elements lying on the sheet (tiles, captions, the album title) in stacking
// order with their boxes in sheet pixels. A paint or a hit test looks through this short
// list rather than every control of a sheet of thousands. Kept until the sheet window
// changes other than by moving the sheet itself (a scroll leaves it as it is).
class SheetElements
{
public:
    struct Entry
    {
        QRect box; // sheet pixels, as `sheetPixelRect` gives them
        Control* element;
    };

    explicit SheetElements(const SheetWindow& sheet) : sheet_(sheet) {}

    const std::vector<Entry>& at(const TwipsScale& scale) const;

private:
    struct Stamp
    {
        quint64 changes; // the window's changes other than moves of the sheet
        double x;
        double y;
        QPointF origin;
        bool operator==(const Stamp&) const = default;
    };

    const SheetWindow& sheet_;
    mutable std::vector<Entry> entries_;
    mutable std::optional<Stamp> stamp_;
};

} // namespace tavro
