/*
 * Maps tile indexes to pictures the viewer can show, refusing the template, missing tiles and
 * pictures that cannot be measured.
 */
#include "tile_lookup.h"

#include "session/application.h"
#include "session/windows/display_box.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"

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

Picture selectedTilePicture(Application& app)
{
    // A selection that does not parse as a 16-bit integer yields the empty picture.
    const auto selected = tryInt16(app.mainWindow().indexn2);
    if (!selected)
        return Picture();
    return showablePicture(app, *selected).value_or(Picture());
}

} // namespace tavro
