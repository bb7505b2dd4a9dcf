/*
 * Sizes and places the viewer's picture element. modeBox gives the element's box for a display
 * mode and setModeBox applies it to the viewer. placeRealSize and centrePicture show a picture
 * unscaled in the middle of the screen. recordBox and useFreeBox store a box on the main window as
 * pwidth3 and pheight3 with their ratio oritu. fittedBox then reads those to fit a picture's
 * natural size inside that box while keeping its aspect.
 */
#include "display_box.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/viewer_window.h"

#include <cmath>

namespace tavro {
namespace {

// The fit reads the ratio at the resolution the desktop shows pictures at, the same
// for both directions, so a picture keeps the aspect its tile was placed with.
constexpr double HimetricPerInch = 2540;
// At 96 pixels per inch, 96 pixels are 2540 himetric, so one pixel is about 26.46.
constexpr double PixelsPerInch = 96;

// Sizes written to the picture element are single-precision, as the element holds them.
double single(double value)
{
    // Passing through float rounds the value to single precision, so 1/3 becomes
    // 0.3333333432674408.
    return static_cast<float>(value);
}

void setRatio(MainWindow& main)
{
    // This is height over width of the stored box, so 9600 wide by 7200 high gives 0.75.
    main.oritu = static_cast<float>(double(main.pheight3) / double(main.pwidth3));
}

} // namespace

QRectF modeBox(int mode, QSizeF screen)
{
    double left = 0;
    double top = 0;
    double width = screen.width();
    // Modes 3 and 4 inset the box by 1100 and 2500 twips on each side. Any other mode starts at
    // the top left with the full screen width.
    if (mode == 3) {
        left = 1100;
        top = 850;
        width = screen.width() - 2200;
    } else if (mode == 4) {
        left = 2500;
        top = 1500;
        width = screen.width() - 5000;
    }
    width = single(width);
    const double below = screen.height() - top;
    // The height is three quarters of the width. For a 19200 by 10800 screen in mode 0, 14400
    // passes 10800, so the width becomes floor(10800 * 4 / 3) = 14400, the left moves by 2400 and
    // the height is 10800.
    if (width * 0.75 > below) {
        // Whole twips, so the height (three quarters of it) never passes the screen.
        const double limited = std::floor(below * 4 / 3);
        left += roundHalfEven((width - limited) / 2);
        width = limited;
    }
    return QRectF(left, top, width, single(width * 0.75));
}

void setModeBox(Application& app, int mode)
{
    ViewerWindow& viewer = app.viewer();
    const ScreenGeometry screen = app.services().screen.geometry();
    if (mode == 0) {
        viewer.setWindowState(WindowState::Normal);
        viewer.setWidth(screen.widthTwips());
        viewer.setHeight(screen.heightTwips());
        viewer.setLeft(0);
        // Mode 0 covers the whole screen in normal state, with its top 300 twips above the screen
        // edge.
        viewer.setTop(-300);
    } else {
        viewer.setWindowState(WindowState::Maximized);
    }
    ImageElement& image = viewer.Image1;
    image.setStretch(true);
    // In every mode the box comes from the screen's size, not from the window's.
    const QRectF box = modeBox(mode, QSizeF(screen.widthTwips(), screen.heightTwips()));
    image.setWidth(box.width());
    image.setHeight(box.height());
    image.setTop(box.top());
    image.setLeft(box.left());
}

void placeRealSize(Application& app, const Picture& picture, bool clearFirst)
{
    ViewerWindow& viewer = app.viewer();
    viewer.setWindowState(WindowState::Maximized);
    ImageElement& image = viewer.Image1;
    image.setStretch(false);
    image.setWidth(10);
    image.setHeight(10);
    if (clearFirst)
        image.setPicture(Picture());
    image.setPicture(picture);
    // Centring reads the element's size after the picture is set, so it must come last.
    centrePicture(app);
}

void centrePicture(Application& app)
{
    ImageElement& image = app.viewer().Image1;
    const ScreenGeometry screen = app.services().screen.geometry();
    // On a screen 19200 wide, an element 4000 wide gets left 7600. An element wider than the
    // screen gets a negative left.
    image.setLeft(roundHalfEven((screen.widthTwips() - image.width()) / 2));
    image.setTop(roundHalfEven((screen.heightTwips() - image.height()) / 2));
}

void recordBox(Application& app)
{
    MainWindow& main = app.mainWindow();
    const ImageElement& image = app.viewer().Image1;
    // clampedInt16 limits each size to the 16-bit range before the ratio is taken.
    main.pwidth3 = clampedInt16(image.width());
    main.pheight3 = clampedInt16(image.height());
    setRatio(main);
}

void useFreeBox(Application& app)
{
    MainWindow& main = app.mainWindow();
    const Module1& module = app.module();
    // An unset free box counts as 0 by 0.
    main.pwidth3 = clampedInt16(module.screenw.value_or(0));
    main.pheight3 = clampedInt16(module.screenh.value_or(0));
    setRatio(main);
}

QSizeF fittedBox(Application& app, const Picture& picture)
{
    if (!isMeasurable(picture))
        throw PlatformError(QStringLiteral("the picture has no size to fit"));
    const QSize natural = naturalSizeHimetric(picture);
    const double ratio = double(natural.height()) / double(natural.width());
    const MainWindow& main = app.mainWindow();
    // A picture whose height-to-width ratio is at least the box's fills the box's height,
    // otherwise its width. With a 9600 by 7200 box (oritu 0.75) and a square picture, the size is
    // 7200 by 7200.
    if (ratio >= main.oritu)
        return QSizeF(single(main.pheight3 / ratio), main.pheight3);
    return QSizeF(main.pwidth3, single(ratio * main.pwidth3));
}

void fitPicture(Application& app, const Picture& picture)
{
    const QSizeF box = fittedBox(app, picture);
    ImageElement& image = app.viewer().Image1;
    image.setWidth(box.width());
    image.setHeight(box.height());
}

void placeNumberLabel(ViewerWindow& viewer)
{
    viewer.Label3.setTop(viewer.Image1.top() - 200);
    viewer.Label3.setLeft(viewer.Image1.left());
}

QSize naturalSizeHimetric(const Picture& picture)
{
    if (picture.isNull())
        return QSize();
    const QSize pixels = picture.naturalSize();
    const auto convert = [](int length) {
        // 96 pixels become 2540 himetric, and 1 pixel gives 26.458, which rounds to 26.
        return static_cast<int>(roundHalfEven(length * HimetricPerInch / PixelsPerInch));
    };
    return QSize(convert(pixels.width()), convert(pixels.height()));
}

bool isMeasurable(const Picture& picture)
{
    const QSize natural = naturalSizeHimetric(picture);
    // A null picture gives QSize(), whose width and height are -1, so it fails here. fittedBox
    // relies on this to throw before dividing by a zero width.
    return natural.width() > 0 && natural.height() > 0;
}

} // namespace tavro
