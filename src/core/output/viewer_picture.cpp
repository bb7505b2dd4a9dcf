/*
 * Reads the picture in the viewer's Image1 only while form 3 is loaded. hasViewerPicture tells the
 * user when there is none.
 */
#include "viewer_picture.h"

#include "session/application.h"
#include "session/windows/viewer_window.h"

namespace tavro {

Picture viewerPicture(Application& app)
{
    return app.isLoaded(3) ? app.viewer().Image1.picture() : Picture();
}

bool hasViewerPicture(Application& app)
{
    if (!viewerPicture(app).isNull())
        return true;
    app.message(QStringLiteral("一枚画像表示に画像がありません。"), QStringLiteral("メッセージ"));
    return false;
}

} // namespace tavro
