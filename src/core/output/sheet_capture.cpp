#include "sheet_capture.h"

#include "app/application.h"
#include "output/album_surface_window.h"
#include "output/pending_events.h"
#include "platform/errors.h"
#include "sheet/sheet_renderer.h"
#include "sheet/sheet_window.h"

#include <cstring>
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
    if (window.windowState() == WindowState::Maximized) {
        // A maximised window covers the screen, its frame beyond the edges.
        const double frame = window.width() - window.clientWidth();
        const double titleBar = window.height() - window.clientHeight() - frame;
        scene.window = {screen.widthTwips() + frame, screen.heightTwips() + frame};
        scene.inner = {screen.widthTwips(), screen.heightTwips() - titleBar};
    }
    return scene;
}

void fillPixels(QImage& image, const QRect& rect, QRgb colour)
{
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return;
    std::vector<uchar> row(static_cast<std::size_t>(area.width()) * 3);
    for (std::size_t i = 0; i < row.size(); i += 3) {
        row[i] = uchar(qRed(colour));
        row[i + 1] = uchar(qGreen(colour));
        row[i + 2] = uchar(qBlue(colour));
    }
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(image.scanLine(y) + area.left() * 3, row.data(), row.size());
}

// `part` (RGB888) copied into `image` with its corner at `at`.
void copyPixels(QImage& image, QPoint at, const QImage& part)
{
    const std::size_t bytes = static_cast<std::size_t>(part.width()) * 3;
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(image.scanLine(at.y() + y) + at.x() * 3, part.constScanLine(y), bytes);
}

} // namespace

QImage renderCapture(const SheetWindow& sheet, const CapturePlan& plan, QRgb back)
{
    if (plan.albumPixels.isEmpty())
        return QImage();
    QImage album(plan.albumPixels, QImage::Format_RGB888);
    if (album.isNull())
        return album; // no memory for it
    fillPixels(album, album.rect(), back);
    const ScreenGeometry& screen = sheet.services().screen.geometry();
    std::vector<QRect> painted;
    for (const CaptureBand& band : plan.bands) {
        const QRect target = band.album.intersected(album.rect());
        if (target.isEmpty())
            continue;
        // A later band shows the window as it is at its own position, back colour included.
        for (const QRect& earlier : painted)
            fillPixels(album, target.intersected(earlier), back);
        const QRect source = target.translated(band.sheetOffset).intersected(band.shownSheet);
        if (source.isEmpty())
            continue;
        const QImage part =
            renderSheetImage(sheet, source, screen.twipsPerPixelX, screen.twipsPerPixelY)
                .convertToFormat(QImage::Format_RGB888);
        const QPoint at = source.topLeft() - band.sheetOffset;
        copyPixels(album, at, part);
        painted.push_back(QRect(at, source.size()));
    }
    return album;
}

bool captureSheet(Application& app, CaptureVariant variant)
{
    SheetWindow& window = app.sheetWindow();
    PictureBox& sheet = window.Picture1;
    const ScreenGeometry screen = app.services().screen.geometry();
    app.albumSurface().Picture1.clearDrawing();
    window.bringToFront();
    if (screen.widthTwips() <= sceneOf(window, screen).window.width()) {
        sheet.setLeft(0);
        sheet.setTop(0);
    }
    if (!letPendingEventsRun(app))
        return false;

    // Taken after the pending events: they may have moved or resized the window.
    SheetWindow& shown = app.sheetWindow();
    const CapturePlan plan = planCapture(sceneOf(shown, screen), variant);
    Module1& module = app.module();
    module.sheetw = plan.sheetw;
    module.sheeth = plan.sheeth;
    PictureBox& surface = app.albumSurface().Picture1;
    surface.setWidth(plan.surface.width());
    surface.setHeight(plan.surface.height());
    const QImage album = renderCapture(shown, plan, toQColor(shown.backColor()).rgb());
    if (album.isNull())
        throw PlatformError(QStringLiteral("no album surface of %1 x %2 pixels")
                                .arg(plan.albumPixels.width())
                                .arg(plan.albumPixels.height()));
    surface.setDrawing(album);
    if (plan.fullScreen) {
        shown.Picture1.setLeft(0);
        shown.Picture1.setTop(0);
    }
    return letPendingEventsRun(app);
}

} // namespace tavro
