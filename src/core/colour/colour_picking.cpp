#include "colour_picking.h"

#include "app/application.h"
#include "app/main_window.h"
#include "colour/colour_window.h"
#include "forms/picture_controls.h"
#include "sheet/caption_walk.h"
#include "sheet/sheet_window.h"
#include "viewer/viewer_window.h"

#include <cmath>

namespace tavro {
namespace {

constexpr int ColourWindowNumber = 4;

void colourCaptions(Application& app, Colour colour)
{
    forTemplateAndCaptions(app, [colour](Label& caption) { caption.setBackColor(colour); });
    skipOnFailure([&] { app.sheetWindow().Label1.setBackColor(colour); });
}

void colourBackgrounds(Application& app, Colour colour)
{
    skipOnFailure([&] { app.mainWindow().Label11.setBackColor(colour); });
    skipOnFailure([&] { app.sheetWindow().setBackColor(colour); });
    skipOnFailure([&] { app.sheetWindow().Picture1.setBackColor(colour); });
    skipOnFailure([&] { app.viewer().setBackColor(colour); });
}

// The pixel of `image` at (x, y), or nothing where it has none or it is see-through.
std::optional<Colour> opaquePixel(const QImage& image, int x, int y)
{
    if (image.isNull() || x >= image.width() || y >= image.height())
        return std::nullopt;
    const QColor pixel = image.pixelColor(x, y);
    if (pixel.alpha() == 0)
        return std::nullopt;
    return fromQColor(pixel);
}

} // namespace

void openColourWindow(Application& app)
{
    app.colourWindow().show();
}

void pickColour(Application& app, Colour colour)
{
    MainWindow& main = app.mainWindow();
    const bool captionMode = main.midasicol == 1;
    if (colour != NoColour) {
        if (captionMode)
            colourCaptions(app, colour);
        else
            colourBackgrounds(app, colour);
    }
    // The window runs the handler that picked: it is freed once the event is over.
    app.unload(ColourWindowNumber);
    if (captionMode)
        main.midasicol = 0;
}

Colour displayedColour(const PictureBox& box, Twips x, Twips y, const ScreenGeometry& screen)
{
    if (x < 0 || y < 0 || x >= box.width() || y >= box.height())
        return NoColour;
    const int px = static_cast<int>(std::floor(x / screen.twipsPerPixelX));
    const int py = static_cast<int>(std::floor(y / screen.twipsPerPixelY));
    if (auto drawn = opaquePixel(box.drawing(), px, py))
        return *drawn;
    const QSize natural = box.picture().naturalSize();
    if (!box.picture().isNull() && px < natural.width() && py < natural.height()) {
        // A picture box shows its picture at the picture's own pixel size.
        const QImage& image = box.picture().image();
        if (auto shown = opaquePixel(image, px * image.width() / natural.width(),
                                     py * image.height() / natural.height()))
            return *shown;
    }
    return box.backColor();
}

} // namespace tavro
