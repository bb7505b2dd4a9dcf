#include "stepping.h"

#include "session/application.h"
#include "session/windows/display_box.h"
#include "session/windows/main_window.h"
#include "session/windows/viewer_window.h"
#include "viewer/tile_pictures.h"
#include "viewer/viewer_renditions.h"

namespace tavro {
namespace {

void showEndMessage(Application& app, int direction)
{
    minimiseMainWindows(app);
    app.message(direction > 0 ? QStringLiteral("最後の画像です。")
                              : QStringLiteral("最初の画像です。これ以上戻れません。"),
                QStringLiteral("メッセージ"));
}

// Shows tile `index`, or the first one after it in `direction` that can be shown.
// When none is left the picture stays hidden and the number label keeps its caption.
void stepPicture(Application& app, int index, int direction)
{
    ViewerWindow& viewer = app.viewer();
    const int mode = app.mainWindow().showsindex;
    viewer.Image1.setVisible(false);
    if (mode == FreeSizeMode)
        useFreeBox(app);
    const auto tile = findShowableTile(app, index, direction);
    if (!tile) {
        showEndMessage(app, direction);
        return;
    }
    if (mode == NaturalSizeMode)
        placeRealSize(app, tile->picture, false);
    viewer.Image1.setPicture(tile->picture);
    placeNumberLabel(viewer);
    if (mode != NaturalSizeMode)
        fitPicture(app, tile->picture);
    viewer.Label3.setCaption(QStringLiteral("  NO.") + QString::number(tile->index));
    viewer.Image1.setVisible(true);

    // A picture found undecodable once shown is passed over like a deleted tile.
    requestShownPicture(app, tile->picture,
                        [&app, shown = *tile, direction](const QString& reason) {
                            reportUndecodable(app, shown.picture, reason);
                            stepPicture(app, shown.index + direction, direction);
                        });
    prefetchNeighbours(app, tile->index, direction);
}

} // namespace

int shownNumber(const ViewerWindow& viewer)
{
    return tryInt16(viewer.Label3.caption().mid(5)).value_or(0);
}

void stepForward(Application& app)
{
    const int shown = shownNumber(app.viewer());
    if (app.mainWindow().maxid < shown + 1)
        showEndMessage(app, +1);
    else
        stepPicture(app, shown + 1, +1);
}

void stepBack(Application& app)
{
    const int shown = shownNumber(app.viewer());
    if (shown > 1)
        stepPicture(app, shown - 1, -1);
    else
        showEndMessage(app, -1);
}

} // namespace tavro
