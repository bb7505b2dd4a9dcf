#include "slideshow.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/display_box.h"
#include "session/windows/main_window.h"
#include "session/windows/tile_lookup.h"
#include "session/windows/viewer_window.h"
#include "viewer/tile_pictures.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_renditions.h"

#include <QScopeGuard>

namespace tavro {
namespace {

constexpr double LongestSlideMs = 3600 * 1000;

const QString SlideshowCaption = QStringLiteral("スライドショー表示");

void showNoSelection(Application& app)
{
    app.message(QStringLiteral("スライドショーを開始したい画像をダブルクリックして\n"
                               "選択してから「スライドショー」を実行してください。"),
                QStringLiteral("メッセージ"));
}

void endSlideshow(Application& app)
{
    app.mainWindow().Timer1.setEnabled(false);
    app.message(QStringLiteral("スライドショーの終了です。"), QStringLiteral("メッセージ"));
    // The closed message leaves the keys with whichever window the desktop picks (the
    // minimised main window); they go back to the viewer the slides were shown in.
    if (!app.hasEnded() && app.isLoaded(3) && app.viewer().isVisible() &&
        app.viewer().windowState() != WindowState::Minimized)
        app.viewer().bringToFront();
}

void refuseSlideTime(Application& app)
{
    const MainWindow& main = app.mainWindow();
    app.message(QStringLiteral("「%1」の値「%2」ではスライドショーを開始できません。\n"
                               "0 より大きく 3600 以下の秒数を入れてください。")
                    .arg(main.Label10.caption(), main.Combo1.text()),
                QStringLiteral("メッセージ"));
}

// Shows the selected tile at once; the timer shows the next one an interval later.
void startSlideshow(Application& app, int direction, int intervalMs)
{
    MainWindow& main = app.mainWindow();
    ViewerWindow& viewer = app.viewer();
    const int mode = main.showsindex;
    const Picture picture = selectedTilePicture(app);

    viewer.Image1.setVisible(false);
    showSelectedNumber(app);
    if (mode == FreeSizeMode) {
        useFreeBox(app);
        if (!letEventsRunTwice(app))
            return;
    }
    if (mode == NaturalSizeMode) {
        placeRealSize(app, picture, true);
        placeNumberLabel(viewer);
    } else if (mode == FreeSizeMode) {
        // The picture keeps its place and the number label stays.
        viewer.Image1.setPicture(picture);
    } else {
        setModeBox(app, mode);
        viewer.Image1.setPicture(picture);
        placeNumberLabel(viewer);
    }
    // Into the box last recorded, not the element box just set.
    if (mode != NaturalSizeMode)
        skipOnFailure([&] { fitPicture(app, picture); });
    showSelectedNumber(app);
    viewer.Image1.setVisible(true);

    main.scount = tryInt16(main.indexn2).value_or(0) + direction;
    main.stp = static_cast<int16_t>(direction);
    main.Timer1.setInterval(intervalMs);
    main.Timer1.setEnabled(true);
    showViewer(viewer);
    requestShownPicture(app, picture, [&app, picture](const QString& reason) {
        reportUndecodable(app, picture, reason);
    });
    prefetchNextSlide(app);
}

// The slide `scount`, or the next one that exists; past the last, the end.
void showSlide(Application& app)
{
    MainWindow& main = app.mainWindow();
    if (main.indexn2.isEmpty()) {
        showNoSelection(app);
        main.Timer1.setEnabled(false);
        return;
    }
    ViewerWindow& viewer = app.viewer();
    const int mode = main.showsindex;
    viewer.Image1.setVisible(false);
    showViewer(viewer);
    viewer.setCaption(SlideshowCaption);
    if (mode == FreeSizeMode) {
        useFreeBox(app);
        if (!letEventsRunTwice(app))
            return;
    }
    // Deleted tiles are passed over without costing an interval.
    const auto slide = findShowableTile(app, main.scount, main.stp);
    if (!slide) {
        endSlideshow(app);
        return;
    }
    if (mode == NaturalSizeMode) {
        placeRealSize(app, slide->picture, false);
    } else {
        viewer.Image1.setPicture(slide->picture);
        fitPicture(app, slide->picture);
    }
    viewer.clearSurface();
    placeNumberLabel(viewer);
    viewer.Label3.setCaption(QStringLiteral("  N0. ") + QString::number(slide->index));
    viewer.Image1.setVisible(true);

    main.scount = slide->index + main.stp;
    if (main.scount > main.maxid || main.scount < 1) {
        endSlideshow(app);
        return;
    }
    // A slide found undecodable once shown is named; the next tick passes over it.
    requestShownPicture(app, slide->picture,
                        [&app, picture = slide->picture](const QString& reason) {
                            reportUndecodable(app, picture, reason);
                        });
    prefetchNextSlide(app);
}

} // namespace

std::optional<int> slideIntervalMs(const QString& seconds)
{
    const auto value = parseNumber(seconds);
    if (!value)
        return std::nullopt;
    const double ms = roundHalfEven(*value * 1000);
    if (ms < 1 || ms > LongestSlideMs)
        return std::nullopt;
    return static_cast<int>(ms);
}

void chooseSlideshowItem(Application& app, int item)
{
    MainWindow& main = app.mainWindow();
    if (main.indexn2.isEmpty()) {
        showNoSelection(app);
        return;
    }
    // A slide time that cannot be used starts nothing; a running slideshow goes on.
    const auto interval = slideIntervalMs(main.Combo1.text());
    if (item != 2 && !interval) {
        refuseSlideTime(app);
        return;
    }
    main.tickOnly(QStringLiteral("m31"), item);
    app.viewer().setCaption(SlideshowCaption);
    minimiseMainWindows(app);
    if (item == 2) {
        main.Timer1.setEnabled(false);
        return;
    }
    startSlideshow(app, item == 0 ? +1 : -1, *interval);
}

void stopSlideshow(Application& app)
{
    MainWindow& main = app.mainWindow();
    main.Timer1.setEnabled(false);
    main.tickOnly(QStringLiteral("m31"), 2);
}

void showNextSlide(Application& app)
{
    MainWindow& main = app.mainWindow();
    if (main.slideTickRunning)
        return;
    main.slideTickRunning = true;
    // The main window outlives the tick: it is freed only once the event is over.
    const auto done = qScopeGuard([&main] { main.slideTickRunning = false; });
    showSlide(app);
}

} // namespace tavro
