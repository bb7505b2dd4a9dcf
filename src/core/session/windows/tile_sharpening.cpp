#include "tile_sharpening.h"

#include "session/application.h"
#include "session/windows/sheet_window.h"

#include <cmath>

namespace tavro {
namespace {

// The window pixels a length of twips touches, as placement decodes a tile for its cell.
int pixelsCovering(double twips, double twipsPerPixel)
{
    return std::max(1, static_cast<int>(std::ceil(twips / twipsPerPixel - 1e-9)));
}

} // namespace

void sharpenPlacedTiles(Application& app)
{
    if (app.hasEnded() || !app.isLoaded(2))
        return;
    const double ratio = app.devicePixelRatio();
    PictureStore& store = app.pictureStore();
    // Tiles are decoded for their boxes when placed: on a plain screen none falls short
    // (then only the sharper pictures a scaled one made go).
    if (ratio <= 1 && store.sharperTiles().count() == 0)
        return;
    const SheetWindow& sheet = app.sheetWindow();
    const ScreenGeometry screen = app.services().screen.geometry();
    const QSizeF client = sheet.shownClientSize();
    const QRectF shown(-sheet.Picture1.left(), -sheet.Picture1.top(), client.width(),
                       client.height());

    std::vector<PictureStore::TileNeed> onScreen;
    std::vector<PictureStore::TileNeed> elsewhere;
    for (const ImageElement* tile : sheet.Imagex.elementsBetween(1, MaxTileIndex)) {
        const Picture& picture = tile->picture();
        if (picture.isNull())
            continue;
        const QSize box(pixelsCovering(tile->width(), screen.twipsPerPixelX),
                        pixelsCovering(tile->height(), screen.twipsPerPixelY));
        const QRectF place(tile->left(), tile->top(), tile->width(), tile->height());
        auto& group = tile->isVisible() && place.intersects(shown) ? onScreen : elsewhere;
        group.push_back({picture, screenPixelsFor(picture, box, ratio)});
    }
    onScreen.insert(onScreen.end(), elsewhere.begin(), elsewhere.end());
    store.sharpenTiles(onScreen);
}

} // namespace tavro
