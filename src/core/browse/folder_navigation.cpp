#include "folder_navigation.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/folders.h"
#include "session/windows/main_window.h"

namespace tavro {
namespace {

// Files the list leaves out are told once for each folder: how many, and why.
void tellUnlistedFiles(Application& app)
{
    FileList& list = app.mainWindow().File1;
    if (const auto unlisted = list.takeUnlistedNews())
        app.message(
            QStringLiteral("このフォルダーの %1 個のファイルは一覧に表示できません。\n%2\n%3")
                .arg(unlisted->count)
                .arg(list.path(), unlisted->reasons.join(u'\n')));
}

// The file and folder lists move to `folder`, the file list read afresh.
void showFolderInLists(Application& app, const QString& folder)
{
    MainWindow& main = app.mainWindow();
    // An empty (cancelled) or vanished folder fails here and the lists stay put.
    skipOnFailure([&] { main.File1.setPath(folder); });
    tellUnlistedFiles(app);
    skipOnFailure([&] { main.Dir1.setPath(folder); });
    // The folder list runs its change only when it moved; Label4 must show the lists'
    // folder in every case, also after a cancel.
    main.Label4.setCaption(folderWithoutSeparator(main.File1.path()));
}

} // namespace

QString startFolderOf(Application& app)
{
    const FileSystem& files = app.services().files;
    return app.startFolder().isEmpty() ? files.currentDirectory()
                                       : files.absolute(app.startFolder());
}

void showStartFolder(Application& app, const QString& start)
{
    MainWindow& main = app.mainWindow();
    skipOnFailure([&] { main.Drive1.refresh(); });
    skipOnFailure([&] { main.Drive1.setDrive(start); });
    skipOnFailure([&] { main.Dir1.setPath(start); });
    skipOnFailure([&] { main.File1.setPath(start); });
    // Nothing placed yet: the empty name label takes no room beside the folder.
    main.Label5.setCaption(QString());
    tellUnlistedFiles(app);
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
    tellUnlistedFiles(app);
    main.Label4.setCaption(folderWithoutSeparator(main.File1.path()));
}

void pickImageFolder(Application& app)
{
    Module1& module = app.module();
    module.foldermode = 1;
    pickFolder(app);
    showFolderInLists(app, module.imagefolder);
}

void openFolderInLists(Application& app, const QString& folder)
{
    MainWindow& main = app.mainWindow();
    // Read first: moving the drive list would move the lists to the drive's root.
    if (!app.services().files.subfolders(folder))
        return;
    skipOnFailure([&] { main.Drive1.setDrive(folder); });
    showFolderInLists(app, folder);
}

} // namespace tavro
