/*
 * Handles the colour window's picks. A click yields a colour: a swatch, the chart pixel under the
 * last recorded press, or the window's own back colour. pickColour gives that colour either to the
 * captions and the sheet window's Label1 or to the window backgrounds, depending on
 * main.midasicol, and then unloads the colour window. chooseCaptionBackground sets that mode
 * before opening the window. displayedColour works out what a picture box shows at a point by
 * layering its drawing, its picture and its back colour.
 */
#include "colour_picking.h"

#include "forms/picture_controls.h"
#include "session/application.h"
#include "session/windows/caption_walk.h"
#include "session/windows/colour_window.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"

#include <algorithm>
#include <cmath>

namespace tavro {
namespace {

// The number app.unload takes for this window once a pick is made.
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
    // Coordinates past the right or bottom edge give no colour; displayedColour only passes
    // non-negative ones.
    if (image.isNull() || x >= image.width() || y >= image.height())
        return std::nullopt;
    const QColor pixel = image.pixelColor(x, y);
    if (pixel.alpha() == 0)
        return std::nullopt;
    return fromQColor(pixel);
}

int16_t nearestInt16(Twips value)
{
    // Rounds half to even and clamps into the int16 range first, so a press at 40000.4 twips
    // records 32767 rather than wrapping.
    return toInt16(std::clamp(roundHalfEven(value), -32768.0, 32767.0));
}

} // namespace

void openColourWindow(Application& app)
{
    app.colourWindow().show();
}

void chooseCaptionBackground(Application& app, int index)
{
    MainWindow& main = app.mainWindow();
    main.tickOnly(QStringLiteral("m121"), index);
    if (index == 0) {
        // midasicol 1 is caption mode: the next pick colours the captions instead of the
        // backgrounds.
        main.midasicol = 1;
        forTemplateAndCaptions(app,
                               [](Label& caption) { caption.setBackStyle(BackStyle::Opaque); });
        skipOnFailure([&] { openColourWindow(app); });
    } else if (index == 1) {
        // Item 1 makes the captions see-through and leaves caption mode; any other index changes
        // nothing past the menu tick.
        forTemplateAndCaptions(
            app, [](Label& caption) { caption.setBackStyle(BackStyle::Transparent); });
        main.midasicol = 0;
    }
}

void pickSwatch(Application& app, int index)
{
    pickColour(app, app.colourWindow().Labelx.at(index).backColor());
}

void pressOnChart(Application& app, Twips x, Twips y)
{
    ColourWindow& window = app.colourWindow();
    // Only records the press; pickFromChart reads xc and yc when the click follows.
    window.xc = nearestInt16(x);
    window.yc = nearestInt16(y);
}

void pickFromChart(Application& app)
{
    const ColourWindow& window = app.colourWindow();
    pickColour(app, displayedColour(window.Picture1, window.xc, window.yc,
                                    app.services().screen.geometry()));
}

void pickWindowColour(Application& app)
{
    pickColour(app, app.colourWindow().backColor());
}

void pickColour(Application& app, Colour colour)
{
    MainWindow& main = app.mainWindow();
    // Read once, so both the colouring and the reset below follow the mode the pick started in.
    const bool captionMode = main.midasicol == 1;
    // NoColour, for example from a point off the chart, skips the colouring but still closes the
    // window and ends caption mode.
    if (colour != NoColour) {
        if (captionMode)
            colourCaptions(app, colour);
        else
            colourBackgrounds(app, colour);
    }
    // The window runs the handler that picked: it is freed once the event is over.
    app.unload(ColourWindowNumber);
    // Caption mode lasts for one pick; background mode stays set.
    if (captionMode)
        main.midasicol = 0;
}

Colour displayedColour(const PictureBox& box, Twips x, Twips y, const ScreenGeometry& screen)
{
    // Off the box gives NoColour, which pickColour treats as no pick.
    if (x < 0 || y < 0 || x >= box.width() || y >= box.height())
        return NoColour;
    // Twips to screen pixels: at 15 twips per pixel, x = 44 gives px 2.
    const int px = static_cast<int>(std::floor(x / screen.twipsPerPixelX));
    const int py = static_cast<int>(std::floor(y / screen.twipsPerPixelY));
    // What was drawn on the box wins wherever it is opaque.
    if (auto drawn = opaquePixel(box.drawing(), px, py))
        return *drawn;
    const QSize natural = box.picture().naturalSize();
    // Only the area covered by the picture's natural size shows the picture; beyond it, the back
    // colour shows.
    if (!box.picture().isNull() && px < natural.width() && py < natural.height()) {
        // A picture box shows its picture at the picture's own pixel size.
        const QImage& image = box.picture().image();
        // The image can have more or fewer pixels than the natural size, so the index scales by
        // integer division: natural width 100, image width 200, px 30 reads column 60.
        if (auto shown = opaquePixel(image, px * image.width() / natural.width(),
                                     py * image.height() / natural.height()))
            return *shown;
    }
    // Reached when neither the drawing nor the picture has an opaque pixel here.
    return box.backColor();
}

} // namespace tavro
