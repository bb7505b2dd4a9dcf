/*
 * Moves pictures between the program and the clipboard service. The tile and viewer entries first
 * render the picture at full resolution under a progress notice, then replace the clipboard's
 * contents. The screen-capture entry raises the sheet window by ScreenCaptureLift and switches its
 * timer on, and lowerSheetWindow later brings the window down again. copyShownSheet paints the
 * client area directly, and takeFromClipboard puts the clipboard's picture into the viewer.
 */
#include "clipboard_transfer.h"

#include "forms/twips_scale.h"
#include "output/full_resolution.h"
#include "output/viewer_picture.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_renderer.h"
#include "session/windows/sheet_window.h"
#include "session/windows/tile_lookup.h"
#include "session/windows/viewer_window.h"

#include <QPainter>

#include <algorithm>

namespace tavro {
namespace {

const QString MessageTitle = QStringLiteral("メッセージ");

// The picture replaces what the clipboard held, unless it cannot be had.
void copyPicture(Application& app, const Picture& picture)
{
    FullResolution full;
    Picture copy;
    app.services().progress.run(QStringLiteral("画像を準備しています。しばらくお待ちください。"),
                                [&] {
                                    // Runs inside the progress call; the results come back through
                                    // the captured references.
                                    full = fullResolution(app, picture);
                                    copy = Picture::fromImage(full.image, picture.source());
                                });
    // A null copy is reported with the problem that fullResolution gave, and the clipboard is left
    // as it was.
    if (copy.isNull()) {
        app.message(full.problem, MessageTitle);
        return;
    }
    Clipboard& clipboard = app.services().clipboard;
    // The clipboard is cleared first, so only the picture stays on it.
    clipboard.clear();
    clipboard.setPicture(copy);
}

void copySelectedTile(Application& app)
{
    const Picture picture = selectedTilePicture(app);
    if (picture.isNull()) {
        app.message(QStringLiteral("クリップボードへ転送したい画像をダブルクリックして\n"
                                   "選択してから実行してください。"),
                    MessageTitle);
        return;
    }
    copyPicture(app, picture);
}

// The window's caption bar goes above the screen's edge for the capture.
void liftSheetWindow(Application& app)
{
    SheetWindow& sheet = app.sheetWindow();
    // A maximized window is first made a normal one covering the screen, one twip short in height,
    // so that its top can be set.
    if (sheet.windowState() == WindowState::Maximized) {
        const ScreenGeometry screen = app.services().screen.geometry();
        sheet.setWindowState(WindowState::Normal);
        sheet.setHeight(screen.heightTwips() - 1);
        sheet.setWidth(screen.widthTwips());
        sheet.setLeft(0);
    }
    // Setting the top to 0 first makes the lift relative to the screen's edge, not to wherever the
    // window stood.
    sheet.setTop(0);
    sheet.setTop(sheet.top() - ScreenCaptureLift);
    app.services().events.processPendingEvents();
    // Pending events may have ended the program or unloaded form 2, and either stops the entry.
    // The same check follows the message box.
    if (app.hasEnded() || !app.isLoaded(2))
        return;
    app.message(QStringLiteral("表示中の画面の画像一覧表をクリップボードに取込みますので OK "
                               "をクリックした後に\n"
                               "「Ctrl」キーと「PrintScreen」キーを同時に押して下さい。"));
    if (app.hasEnded() || !app.isLoaded(2))
        return;
    app.sheetWindow().bringToFront();
    // The timer is started only after the window is in front.
    app.sheetWindow().Timer1.setEnabled(true);
}

} // namespace

void sendToClipboard(Application& app, int entry)
{
    app.mainWindow().tickOnly(QStringLiteral("clip11"), entry);
    switch (entry) {
    case 0:
        copySelectedTile(app);
        break;
    case 1:
        // Without a viewer picture, this entry does nothing.
        if (hasViewerPicture(app))
            copyPicture(app, viewerPicture(app));
        break;
    case 2:
        liftSheetWindow(app);
        break;
    default:
        break;
    }
}

void lowerSheetWindow(Application& app)
{
    SheetWindow& sheet = app.sheetWindow();
    // The lift is added back to the current top, so any move made in the meantime is kept.
    sheet.setTop(sheet.top() + ScreenCaptureLift);
    sheet.Timer1.setEnabled(false);
}

void copyShownSheet(Application& app)
{
    const SheetWindow& sheet = app.sheetWindow();
    const TwipsScale scale = TwipsScale::of(sheet);
    const QSizeF client = sheet.shownClientSize();
    // At least 1×1, so the image is not empty even when the client size is zero.
    const QSize size(std::max(1, scale.pixelsX(client.width())),
                     std::max(1, scale.pixelsY(client.height())));
    QImage shown(size, QImage::Format_RGB32);
    if (shown.isNull())
        return;
    // Parts the sheet does not cover keep the window's back colour.
    shown.fill(toQColor(sheet.backColor()));
    {
        // The painter lives in its own block, so painting ends before the image goes to the
        // clipboard.
        QPainter painter(&shown);
        // The rectangle starts at the negated position of Picture1, which is the sheet point at
        // the client's corner: with Picture1 at (0, -3000), painting starts at sheet y 3000.
        const QRectF visible(QPointF(-sheet.Picture1.left(), -sheet.Picture1.top()), client);
        renderSheet(painter, sheet, visible, scale, TileDecode::Now);
    }
    Clipboard& clipboard = app.services().clipboard;
    clipboard.clear();
    clipboard.setPicture(Picture::fromImage(shown, QStringLiteral("clipboard")));
}

void takeFromClipboard(Application& app)
{
    const Picture picture = app.services().clipboard.picture();
    if (picture.isNull()) {
        app.message(QStringLiteral("クリップボードに画像がありません。"), MessageTitle);
        return;
    }
    ViewerWindow& viewer = app.viewer();
    // The viewer is hidden while its picture changes, then restored and shown again.
    viewer.hide();
    viewer.Image1.setPicture(picture);
    restoreViewer(viewer);
    showViewer(viewer);
}

} // namespace tavro
