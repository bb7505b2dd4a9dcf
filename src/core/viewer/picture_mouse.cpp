#include "picture_mouse.h"

#include "forms/control.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/viewer_window.h"
#include "viewer/stepping.h"

#include <cmath>

namespace tavro {
namespace {

constexpr int Moving = 1;
constexpr int Resizing = 2;
constexpr Colour RubberBandColour = rgb(160, 150, 160);

// Positions are single-precision, as mouse events report them.
QString positionText(float value)
{
    return formatNumber(value, 7);
}

void step(ViewerWindow& viewer, int button)
{
    if (button == LeftButton)
        stepForward(viewer.app());
    else if (button == RightButton)
        stepBack(viewer.app());
}

// Only the viewer's own picture is put down here.
bool isPictureDrag(const ViewerWindow& viewer)
{
    return viewer.app().dragSource() == &viewer.Image1;
}

void putPictureDown(ViewerWindow& viewer, float left, float top)
{
    viewer.Label9.setCaption(QStringLiteral("【表示中】"));
    viewer.Image1.move(left, top);
    viewer.Label3.move(left, top - 200);
    const MainWindow& main = viewer.app().mainWindow();
    if (main.menuItem(QStringLiteral("m731"), 1).isChecked() ||
        main.menuItem(QStringLiteral("m731"), 2).isChecked())
        viewer.Label3.setVisible(true);
}

void resizeToBand(ViewerWindow& viewer, float x, float y)
{
    viewer.Label9.setCaption(QStringLiteral("【表示中】"));
    const float width = std::abs(x);
    const float height = std::abs(y);
    // A band without width or height has no ratio to fit later pictures to: the picture
    // and the free-size box keep what they had.
    if (width > 0 && height > 0) {
        ImageElement& image = viewer.Image1;
        image.setVisible(false);
        image.setWidth(width);
        image.setHeight(height);
        viewer.app().module().screenw = static_cast<float>(image.width());
        viewer.app().module().screenh = static_cast<float>(image.height());
        viewer.clearSurface();
        image.setVisible(true);
    } else {
        viewer.clearSurface();
    }
}

} // namespace

void pressOnPicture(ViewerWindow& viewer, Twips x, Twips y)
{
    viewer.Label1.setCaption(QStringLiteral("x1 / ") + positionText(x));
    viewer.Label2.setCaption(QStringLiteral("y1 / ") + positionText(y));
    viewer.x0 = static_cast<float>(viewer.Image1.left());
    viewer.y0 = static_cast<float>(viewer.Image1.top());
    viewer.x1 = static_cast<float>(x);
    viewer.y1 = static_cast<float>(y);
}

void moveOverPicture(ViewerWindow& viewer, int buttons, Twips x, Twips y)
{
    viewer.Label5.setCaption(QStringLiteral("x / ") + positionText(x));
    viewer.Label6.setCaption(QStringLiteral("y / ") + positionText(y));
    if (buttons == LeftButton) {
        viewer.dragflag = Moving;
        viewer.Label9.setCaption(QStringLiteral("【移動中（モード番号%1）】").arg(Moving));
        viewer.Label3.setVisible(false);
        viewer.app().beginDrag(viewer.Image1);
    } else if (buttons == RightButton) {
        viewer.dragflag = Resizing;
        viewer.Label9.setCaption(QStringLiteral("【拡大縮小中（モード番号%1）】").arg(Resizing));
        const float left = static_cast<float>(viewer.Image1.left());
        const float top = static_cast<float>(viewer.Image1.top());
        viewer.x0 = left;
        viewer.y0 = top;
        // Outlines stay until the release; the not-xor pen shows them on any colour.
        const QPointF corner(left, top);
        const QPointF pointer(left + static_cast<float>(x), top + static_cast<float>(y));
        viewer.drawOutline(QRectF(corner, pointer).normalized(), RubberBandColour);
    } else {
        viewer.dragflag = 0;
    }
}

void releaseOnPicture(ViewerWindow& viewer, int button, Twips x, Twips y)
{
    const int mode = viewer.dragflag.value_or(0);
    if (mode == Resizing) {
        resizeToBand(viewer, static_cast<float>(x), static_cast<float>(y));
    } else if (mode == 0) {
        viewer.xf1 = static_cast<float>(x);
        viewer.yf1 = static_cast<float>(y);
        // Only a release exactly at the press point is a click.
        if (*viewer.xf1 == viewer.x1.value_or(0) && *viewer.yf1 == viewer.y1.value_or(0))
            step(viewer, button);
    }
}

void dropOnViewer(ViewerWindow& viewer, Twips x, Twips y)
{
    if (!isPictureDrag(viewer))
        return;
    // The corner at the press, moved by how far the pointer is from the grabbed point.
    const float x0 = viewer.x0.value_or(0);
    const float y0 = viewer.y0.value_or(0);
    const float left = x0 + (static_cast<float>(x) - (x0 + viewer.x1.value_or(0)));
    const float top = y0 + (static_cast<float>(y) - (y0 + viewer.y1.value_or(0)));
    putPictureDown(viewer, left, top);
}

void dropOnPicture(ViewerWindow& viewer, Twips x, Twips y)
{
    // The picture has not moved yet: its corner at the press turns the point into
    // window coordinates.
    const float windowX = viewer.x0.value_or(0) + static_cast<float>(x);
    const float windowY = viewer.y0.value_or(0) + static_cast<float>(y);
    dropOnViewer(viewer, windowX, windowY);
}

void pressOnViewer(ViewerWindow& viewer, int button, Twips x, Twips y)
{
    viewer.xf1 = static_cast<float>(x);
    viewer.yf1 = static_cast<float>(y);
    step(viewer, button);
}

} // namespace tavro
