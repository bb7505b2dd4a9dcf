#include "tile_pictures.h"

#include "app/application.h"
#include "app/main_window.h"
#include "sheet/sheet_window.h"
#include "viewer/display_box.h"

namespace tavro {

std::optional<Picture> showablePicture(Application& app, int index)
{
    if (index < 1)
        return std::nullopt;
    const ImageElement* tile = app.sheetWindow().Imagex.find(index);
    if (!tile || !isMeasurable(tile->picture()))
        return std::nullopt;
    return tile->picture();
}

std::optional<ShowableTile> findShowableTile(Application& app, int index, int step)
{
    const int last = app.mainWindow().maxid;
    for (int k = index; k >= 1 && k <= last; k += step) {
        if (auto picture = showablePicture(app, k))
            return ShowableTile{k, *picture};
        if (step == 0)
            break;
    }
    return std::nullopt;
}

Picture selectedTilePicture(Application& app)
{
    const auto selected = tryInt16(app.mainWindow().indexn2);
    if (!selected)
        return Picture();
    return showablePicture(app, *selected).value_or(Picture());
}

} // namespace tavro
