#include "placement_geometry.h"

#include "codecs/picture_loader.h"

#include <algorithm>
#include <cmath>

namespace tavro {
namespace {

// Tile sizes are held as 32-bit floats.
double single(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

// Pixels covering `twips`, kept within what a loader is ever asked for.
int pixelsCovering(double twips, double twipsPerPixel)
{
    const double pixels = std::ceil(twips / twipsPerPixel);
    return static_cast<int>(std::clamp(pixels, 1.0, double(kMaxPictureSide)));
}

} // namespace

TilePlacement placeTile(const PlacementRules& rules, double aspect, const TileBox& previous,
                        const TileBox& rowStart, double maxtop)
{
    TilePlacement placed;
    TileBox& tile = placed.tile;
    // Mode 0 follows the picture's aspect at the cell height; mode 1, and any other
    // value, keeps the cell width.
    tile.height = single(rules.cellHeight);
    tile.width =
        rules.spacingMode == 0 ? single(rules.cellHeight / aspect) : single(rules.cellWidth);

    tile.left = previous.right() + rules.xgap;
    if (tile.right() > rules.rowLimit) {
        tile.left = rowStart.right() + rules.xgap;
        placed.newRow = true;
    }
    // Only the previous tile's bottom counts; this tile's enters at the next one.
    placed.maxtop = previous.bottom() >= maxtop ? previous.bottom() : maxtop;
    tile.top = placed.newRow ? placed.maxtop + rules.ygap : previous.top;

    placed.sheetHeight = tile.top + 8000 > rules.screenHeight ? tile.top + 1000 + rules.cellHeight
                                                              : rules.screenHeight - 1000;
    return placed;
}

std::optional<double> cellSideFromText(const QString& text)
{
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    const float held = static_cast<float>(*value);
    if (!std::isfinite(held) || held <= 0)
        return std::nullopt;
    return *value;
}

QSize tileDisplaySize(const PlacementRules& rules, double twipsPerPixelX, double twipsPerPixelY)
{
    const int height = pixelsCovering(rules.cellHeight, twipsPerPixelY);
    if (rules.spacingMode == 0)
        return QSize(0, height); // the width follows the picture
    return QSize(pixelsCovering(rules.cellWidth, twipsPerPixelX), height);
}

QSizeF previewFitTwips(double aspect)
{
    const QSizeF units =
        aspect >= 0.75 ? QSizeF(1.385 / aspect, 1.385) : QSizeF(1.85, 1.85 * aspect);
    return QSizeF(units.width() * MainScaleX, units.height() * MainScaleY);
}

} // namespace tavro
