/*
 * Walks tile indices to find the next one the viewer can show. Each undecodable file is named at
 * most once, through the viewer's namedUndecodable set of sources.
 */
#include "tile_pictures.h"

#include "pictures/picture_store.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/tile_lookup.h"
#include "session/windows/viewer_window.h"
#include "viewer/viewer_renditions.h"

namespace tavro {
namespace {

std::optional<ShowableTile> nextTile(Application& app, int index, int step, bool report)
{
    const int last = app.mainWindow().maxid;
    // The walk ends below 1 or past maxid. With step 0 only `index` itself is checked, because of
    // the break below, so the loop cannot run forever.
    for (int k = index; k >= 1 && k <= last; k += step) {
        if (auto picture = showablePicture(app, k)) {
            // Only a failure the store already knows at the drawn size passes the tile over. A
            // picture not yet tried is returned.
            const auto failure =
                app.pictureStore().knownFailure(*picture, viewerDrawnSize(app, *picture));
            if (!failure)
                return ShowableTile{k, *picture};
            if (report)
                reportUndecodable(app, *picture, *failure);
        }
        if (step == 0)
            break;
    }
    return std::nullopt;
}

} // namespace

std::optional<ShowableTile> findShowableTile(Application& app, int index, int step)
{
    return nextTile(app, index, step, true);
}

std::optional<ShowableTile> peekShowableTile(Application& app, int index, int step)
{
    return nextTile(app, index, step, false);
}

void reportUndecodable(Application& app, const Picture& picture, const QString& reason)
{
    // The second member of insert's result is false for a source named before, so repeats show no
    // message.
    if (!app.viewer().namedUndecodable.insert(picture.source()).second)
        return;
    app.message(QStringLiteral("画像ファイル %1 を表示できないため、とばします。\n%2")
                    .arg(picture.source(), reason),
                QStringLiteral("メッセージ"));
}

} // namespace tavro
