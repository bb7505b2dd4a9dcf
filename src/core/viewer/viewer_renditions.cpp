/*
 * Works out the pixel size the viewer draws a picture at and passes it with each picture store
 * request, so the decode matches what is painted. The shown picture is asked for at Now priority,
 * with a callback that reports a failure only while that picture is still shown. Neighbours and
 * the next slide are asked for at Prefetch priority, after earlier prefetches are cancelled.
 */
#include "viewer_renditions.h"

#include "base/device_pixels.h"
#include "base/errors.h"
#include "pictures/picture_store.h"
#include "session/application.h"
#include "session/windows/display_box.h"
#include "session/windows/main_window.h"
#include "session/windows/viewer_window.h"
#include "viewer/tile_pictures.h"

#include <cmath>

namespace tavro {
namespace {

void prefetch(Application& app, const std::optional<ShowableTile>& tile)
{
    if (tile)
        app.pictureStore().request(tile->picture, viewerDrawnSize(app, tile->picture),
                                   RenditionPriority::Prefetch);
}

} // namespace

QSize viewerDrawnSize(Application& app, const Picture& picture)
{
    if (!isMeasurable(picture))
        return QSize();
    const double ratio = app.devicePixelRatio();
    if (app.mainWindow().showsindex == NaturalSizeMode) {
        // A drawing at its natural size is made at the screen's pixels of that size.
        return picture.isDrawing() && ratio != 1
                   ? screenPixelsFor(picture, picture.naturalSize(), ratio)
                   : QSize();
    }
    const QSizeF box = fittedBox(app, picture);
    const ScreenGeometry screen = app.services().screen.geometry();
    // Twips to pixels, rounded and at least 1. A box 1500 twips wide at 15 twips per pixel gives
    // 100, and a 5 twip box gives 1, not 0.
    const auto pixels = [](double twips, double perPixel) {
        return std::max(1, static_cast<int>(std::lround(twips / perPixel)));
    };
    return screenPixelsFor(picture,
                           QSize(pixels(box.width(), screen.twipsPerPixelX),
                                 pixels(box.height(), screen.twipsPerPixelY)),
                           ratio);
}

void requestShownPicture(Application& app, const Picture& picture,
                         std::function<void(const QString& reason)> failed)
{
    // The callback runs after this returns, so it holds a pointer to the application and a copy of
    // the picture.
    Application* application = &app;
    app.pictureStore().request(
        picture, viewerDrawnSize(app, picture), RenditionPriority::Now,
        [application, picture, failed = std::move(failed)](const Rendition& rendition) {
            const ImageElement& shown = application->viewer().Image1;
            // A success, or a result that arrives after the viewer hid its picture or moved to
            // another, is dropped.
            if (rendition.error.isEmpty() || !shown.isVisible() || !(shown.picture() == picture))
                return;
            if (failed)
                failed(rendition.error);
        });
}

void requestShownPictureAgain(Application& app)
{
    if (!app.isLoaded(3)) // the viewer
        return;
    const ImageElement& shown = app.viewer().Image1;
    if (shown.isVisible() && !shown.picture().isNull())
        app.pictureStore().request(shown.picture(), viewerDrawnSize(app, shown.picture()),
                                   RenditionPriority::Now);
}

void prefetchNeighbours(Application& app, int index, int direction)
{
    const int ahead = direction < 0 ? -1 : 1;
    PictureStore& store = app.pictureStore();
    // Prefetches still pending for the old position are dropped first, so the store works on the
    // new neighbours.
    store.cancelPrefetches();
    prefetch(app, peekShowableTile(app, index + ahead, ahead));
    // Whole pictures are few enough in memory that only the next one is kept ahead.
    if (app.mainWindow().showsindex != NaturalSizeMode)
        prefetch(app, peekShowableTile(app, index - ahead, -ahead));
}

void prefetchNextSlide(Application& app)
{
    const MainWindow& main = app.mainWindow();
    // Nothing is decoded ahead once the slideshow timer is off. While it runs, scount and stp
    // already point at the slide the next tick shows.
    if (!main.Timer1.isEnabled())
        return;
    app.pictureStore().cancelPrefetches();
    prefetch(app, peekShowableTile(app, main.scount, main.stp));
}

} // namespace tavro
