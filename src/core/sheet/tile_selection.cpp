#include "tile_selection.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "sheet/placement.h"

namespace tavro {

void selectTile(SheetWindow& sheet, int tile)
{
    Application& app = sheet.app();
    app.module().titlesel = 0;
    // Each step on its own: a tile without a caption simply has none raised.
    skipOnFailure([&] { sheet.Imagex.at(tile).bringToFront(); });
    skipOnFailure([&] { sheet.Labelx.at(tile).bringToFront(); });

    MainWindow& main = app.mainWindow();
    skipOnFailure([&] { main.Label2.setCaption(QString::number(tile)); });
    skipOnFailure([&] {
        main.setWindowState(WindowState::Normal);
        main.show();
    });
    skipOnFailure([&] { applyPreviewFit(main.Imagex0, sheet.Imagex.at(tile).picture()); });
}

} // namespace tavro
