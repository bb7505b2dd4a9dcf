#include "folder_navigation.h"

#include "app/application.h"
#include "app/main_window.h"

namespace tavro {

QString folderWithoutSeparator(const QString& folder)
{
    if (folder.size() > 1 && folder.endsWith(u'/'))
        return folder.chopped(1);
    return folder;
}

void showStartFolder(Application& app)
{
    MainWindow& main = app.mainWindow();
    const QString start = app.services().files.currentDirectory();
    skipOnFailure([&] { main.Drive1.refresh(); });
    skipOnFailure([&] { main.Drive1.setDrive(start); });
    skipOnFailure([&] { main.Dir1.setPath(start); });
    skipOnFailure([&] { main.File1.setPath(start); });
    main.Label4.setCaption(QString());
}

void driveChanged(Application& app)
{
    MainWindow& main = app.mainWindow();
    skipOnFailure([&] { main.Dir1.setPath(main.Drive1.rootPath()); });
}

void folderChanged(Application& app)
{
    MainWindow& main = app.mainWindow();
    skipOnFailure([&] { main.File1.setPath(main.Dir1.path()); });
    main.Label4.setCaption(folderWithoutSeparator(main.File1.path()));
}

void pickImageFolder(Application& app)
{
    Q_UNUSED(app);
}

QString browseFolder(Application& app, const QString& prompt)
{
    const QString shown = prompt.isEmpty() ? QStringLiteral("フォルダを指定します。") : prompt;
    return app.services().folderPicker.pickFolder(shown);
}

void pickFolder(Application& app)
{
    Q_UNUSED(app);
}

} // namespace tavro
