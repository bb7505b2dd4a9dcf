#pragma once

#include "base/numbers.h"

#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tavro {

// A tile's box on the sheet, twips.
struct TileBox
{
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;

    Twips right() const { return left + width; }
    Twips bottom() const { return top + height; }
};

// What the placement of one tile reads besides the tiles themselves.
struct PlacementRules
{
    double cellWidth = 4800; // as typed, twips
    double cellHeight = 3600;
    int spacingMode = 0; // 0: width from the picture's aspect, 1: one cell wide
    double rowLimit = 0; // a tile whose right edge passes this starts a new row
    double xgap = 0;
    double ygap = 0;
    double screenHeight = 0;
};

// Where one tile goes and what it changes.
struct TilePlacement
{
    TileBox tile;
    double maxtop = 0;
    double sheetHeight = 0;
    bool newRow = false;
};

// Places a tile whose picture has `aspect` (height / width) after `previous` (the
// template tile for the first one), with `rowStart` the template tile whose right
// edge starts each row, given the lowest bottom `maxtop` reached so far.
TilePlacement placeTile(const PlacementRules& rules, double aspect, const TileBox& previous,
                        const TileBox& rowStart, double maxtop);

// The cell size as typed: a positive number that a tile's 32-bit size holds, else
// nothing.
std::optional<double> cellSideFromText(const QString& text);

// The pixel size a tile shows its picture at, which the loader decodes at. With the
// width following the picture's aspect only the height is asked for.
QSize tileDisplaySize(const PlacementRules& rules, double twipsPerPixelX, double twipsPerPixelY);

// The main window's own scale: twips per unit across and down.
inline constexpr double MainScaleX = 1439.944;
inline constexpr double MainScaleY = 1439.902;

// The preview's box for a picture of `aspect`, in twips: 1.385 of the main window's
// units high for pictures at least as tall as 4:3, else 1.85 units wide.
QSizeF previewFitTwips(double aspect);

} // namespace tavro
