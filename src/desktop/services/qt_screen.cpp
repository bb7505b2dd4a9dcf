/*
 * Reads the primary screen's pixel size, work area and logical DPI into a ScreenGeometry.
 */
#include "qt_screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavro::desktop {

ScreenGeometry QtScreen::geometry() const
{
    ScreenGeometry result;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the default-constructed geometry is returned.
    if (!screen)
        return result;
    result.widthPixels = screen->geometry().width();
    result.heightPixels = screen->geometry().height();
    result.workArea = screen->availableGeometry();
    // At 96 logical DPI this gives 1440 / 96 = 15 twips per pixel; a zero DPI keeps the default.
    if (screen->logicalDotsPerInchX() > 0)
        result.twipsPerPixelX = 1440.0 / screen->logicalDotsPerInchX();
    if (screen->logicalDotsPerInchY() > 0)
        result.twipsPerPixelY = 1440.0 / screen->logicalDotsPerInchY();
    return result;
}

} // namespace tavro::desktop
