/*
 * Builds Form5 with one picture box at fixed twip geometry, and gives it no behaviour beyond that
 * layout.
 */
#include "album_surface_window.h"

#include "session/application.h"

namespace tavro {

AlbumSurfaceWindow::AlbumSurfaceWindow(Application& app)
    : Form(app, QStringLiteral("Form5"), QStringLiteral("一覧画像アルバム化一時画像")),
      Picture1(add<PictureBox>(QStringLiteral("Picture1")))
{
    setClientGeometry(60, 345, 3930, 2355);
    Picture1.setGeometry(240, 240, 2160, 1560);
}

} // namespace tavro
