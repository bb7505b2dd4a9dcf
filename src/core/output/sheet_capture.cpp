/*
 * Copies the sheet window's view into the album surface by painting it with the sheet renderer.
 * captureSheet brings the window forward and lets pending events run. It then measures the window
 * as a CaptureScene, gets a CapturePlan from planCapture, and installs the album built from
 * renderCapturedRows. renderCapturedRows walks the plan's bands in order, painting each band's
 * shown part of the sheet over the back colour in a 24-bit image. The plan's sheetw and sheeth are
 * stored in the shared module state.
 */
#include "sheet_capture.h"

#include "base/errors.h"
#include "forms/twips_scale.h"
#include "output/album_picture.h"
#include "output/rgb_rows.h"
#include "session/application.h"
#include "session/pending_events.h"
#include "session/windows/album_surface_window.h"
#include "session/windows/sheet_renderer.h"
#include "session/windows/sheet_window.h"

#include <algorithm>
#include <vector>

namespace tavro {
namespace {

CaptureScene sceneOf(const SheetWindow& window, const ScreenGeometry& screen)
{
    const PictureBox& sheet = window.Picture1;
    CaptureScene scene{screen,
                       {window.width(), window.height()},
                       {window.clientWidth(), window.clientHeight()},
                       {sheet.left(), sheet.top()},
                       {sheet.width(), sheet.height()}};
    // For a maximised window, the reported size is replaced by the screen plus the frame, and the
    // client size by what is actually shown.
    if (window.windowState() == WindowState::Maximized) {
        // A maximised window covers the screen, its frame beyond the edges.
        const double frame = window.width() - window.clientWidth();
        scene.window = {screen.widthTwips() + frame, screen.heightTwips() + frame};
        const QSizeF inner = window.shownClientSize();
        scene.inner = {inner.width(), inner.height()};
    }
    return scene;
}

// The album pixels a band takes from the sheet: what it covers and the window shows.
QRect shownPart(const CaptureBand& band, const QRect& album)
{
    // Clips the band to the album and moves it into sheet coordinates. It then clips it to what
    // the window shows of the sheet and moves it back to album coordinates.
    const QRect source = band.album.intersected(album).translated(band.sheetOffset);
    return source.intersected(band.shownSheet).translated(-band.sheetOffset);
}

} // namespace

QImage renderCapturedRows(const SheetWindow& sheet, const CapturePlan& plan, QRgb back)
{
    const QRect album(QPoint(0, 0), plan.albumPixels);
    // The image stops at the lowest row any band shows.
    int bottom = 0;
    for (const CaptureBand& band : plan.bands) {
        const QRect shown = shownPart(band, album);
        if (!shown.isEmpty())
            bottom = std::max(bottom, shown.bottom() + 1);
    }
    QImage rows(plan.albumPixels.width(), bottom, QImage::Format_RGB888);
    if (rows.isNull())
        return rows;
    fillRgbRows(rows, rows.rect(), back);
    const TwipsScale scale = TwipsScale::of(sheet);
    std::vector<QRect> painted;
    for (const CaptureBand& band : plan.bands) {
        // A later band shows the window as it is at its own position, back colour included.
        const QRect target = band.album.intersected(rows.rect());
        // Rows this band overlaps with an earlier band's painting are reset to the back colour
        // first. A part this band does not show then ends as back colour, not as the earlier
        // picture.
        for (const QRect& earlier : painted)
            fillRgbRows(rows, target.intersected(earlier), back);
        const QRect shown = shownPart(band, album);
        if (shown.isEmpty())
            continue;
        // Rendered in sheet coordinates, then converted to RGB888 because copyRgbRows copies raw
        // 3-byte rows.
        const QImage part = renderSheetImage(sheet, shown.translated(band.sheetOffset), scale)
                                .convertToFormat(QImage::Format_RGB888);
        copyRgbRows(rows, shown.topLeft(), part);
        painted.push_back(shown);
    }
    return rows;
}

bool captureSheet(Application& app, CaptureVariant variant)
{
    SheetWindow& window = app.sheetWindow();
    PictureBox& sheet = window.Picture1;
    const ScreenGeometry screen = app.services().screen.geometry();
    app.albumSurface().Picture1.setPicture(Picture());
    window.bringToFront();
    // When the window is at least as wide as the screen, the sheet is moved to the window's
    // top-left before capturing.
    if (screen.widthTwips() <= sceneOf(window, screen).window.width()) {
        sheet.setLeft(0);
        sheet.setTop(0);
    }
    if (!letEventsRunTwice(app, 2))
        return false;

    // Taken after the pending events: they may have moved or resized the window.
    SheetWindow& shown = app.sheetWindow();
    const CapturePlan plan = planCapture(sceneOf(shown, screen), variant);
    Module1& module = app.module();
    module.sheetw = plan.sheetw;
    module.sheeth = plan.sheeth;
    const QRgb back = toQColor(shown.backColor()).rgb();
    const Picture album =
        albumPicture(renderCapturedRows(shown, plan, back), plan.albumPixels, back);
    // A null album means no picture could be made at the plan's size; this is thrown rather than
    // returned as false.
    if (album.isNull())
        throw PlatformError(QStringLiteral("no album surface of %1 x %2 pixels")
                                .arg(plan.albumPixels.width())
                                .arg(plan.albumPixels.height()));
    PictureBox& surface = app.albumSurface().Picture1;
    surface.setWidth(plan.surface.width());
    surface.setHeight(plan.surface.height());
    surface.setPicture(album);
    if (plan.fullScreen) {
        shown.Picture1.setLeft(0);
        shown.Picture1.setTop(0);
    }
    return letEventsRunTwice(app, 2);
}

} // namespace tavro
