#include "startup.h"

#include "browse/folder_navigation.h"
#include "session/application.h"
#include "session/settings_file.h"
#include "session/windows/main_window.h"
#include "session/windows/settings_dialog.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"

namespace tavro {
namespace {

// The viewer's and the sheet's start-up state: neither window shows at start.
void prepareHiddenWindows(Application& app, const ScreenGeometry& screen)
{
    ViewerWindow& viewer = app.viewer();
    for (Label* label :
         {&viewer.Label1, &viewer.Label2, &viewer.Label5, &viewer.Label6, &viewer.Label9})
        label->setVisible(false);
    viewer.Label3.setVisible(true);

    SheetWindow& sheet = app.sheetWindow();
    sheet.Imagex0.setBorder(true);
    sheet.Labelx0.setBorderStyle(BorderStyle::Single);
    viewer.Image1.setBorder(true);

    sheet.Picture1.setWidth(screen.widthTwips());
    app.mainWindow().sw = sheet.Picture1.width();
    sheet.Picture1.setHeight(screen.heightTwips());

    sheet.Labelx0.setVisible(false);
    sheet.Text1.setVisible(false);

    viewer.Label3.setCaption(QStringLiteral("  N0. 1"));
}

} // namespace

void runStartUp(Application& app)
{
    MainWindow& main = app.mainWindow();
    const ScreenGeometry screen = app.services().screen.geometry();
    // The working directory changes below: the lists' folder is taken now.
    const QString start = startFolderOf(app);

    main.Timer1.setEnabled(false);
    for (const char* seconds : {"3", "5", "7", "10", "15", "20"})
        main.Combo1.addItem(QString::fromLatin1(seconds));
    main.Combo1.setText(QStringLiteral("5"));
    main.Imagex0.setBorder(true);

    // What the main window's first frame does not show waits for it: the hidden windows'
    // state, then the lists' reads.
    app.afterFirstFrame([&app, screen] { prepareHiddenWindows(app, screen); });
    app.afterFirstFrame([&app, start] { showStartFolder(app, start); });

    if (!readSettings(app)) {
        app.message(QStringLiteral(
            "初期設定データファイル tavro01.INI  が無いか。壊れています。起動できません。"));
        app.end();
        return;
    }

    app.afterFirstFrame([&app] { app.settingsDialog().showValues(app.module().layoutValues()); });

    app.module().screenw = static_cast<float>(screen.widthTwips());
    app.module().screenh = static_cast<float>(screen.heightTwips());
    // The display box holds 16-bit twips; a larger screen is held at the largest value.
    main.pwidth3 = clampedInt16(screen.widthTwips());
    main.pheight3 = clampedInt16(screen.heightTwips());

    FileSystem& files = app.services().files;
    files.setCurrentDirectory(files.executableDirectory());
}

void unloadFromMainWindow(Application& app)
{
    for (int number : {2, 3, 4})
        app.unload(number);
}

void unloadFromSheetWindow(Application& app)
{
    for (int number : {1, 3, 4, 5, 6, 7, 8})
        app.unload(number);
}

} // namespace tavro
