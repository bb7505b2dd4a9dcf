#include "folders.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/main_window.h"

namespace tavro {

QString folderWithoutSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

QString fileInFolder(const QString& folder, const QString& name)
{
    return folderWithoutSeparator(folder) + u'/' + name;
}

QString browseFolder(Application& app, const QString& prompt)
{
    const QString shown = prompt.isEmpty() ? QStringLiteral("フォルダを指定します。") : prompt;
    return app.services().folderPicker.pickFolder(shown);
}

void pickFolder(Application& app)
{
    Module1& module = app.module();
    switch (module.foldermode) {
    case 1: {
        MainWindow& main = app.mainWindow();
        module.imagefolder =
            browseFolder(app, QStringLiteral("表示したい画像の入ったホルダーを選択してください。"));
        main.Label4.setCaption(module.imagefolder);
        // Moves the drive list (and through its change the folder list) to the volume
        // holding the folder; an empty text names no volume and is skipped.
        skipOnFailure([&] { main.Drive1.setDrive(module.imagefolder); });
        break;
    }
    case 2:
        module.savefolder =
            browseFolder(app, QStringLiteral("保存したいホルダーを選択してください。"));
        break;
    default:
        break;
    }
}

} // namespace tavro
