#include "dropped_files.h"

#include "app/application.h"
#include "app/main_window.h"
#include "browse/folder_navigation.h"
#include "platform/name_patterns.h"
#include "sheet/placement.h"

#include <QFileInfo>

namespace tavro {

void takeDroppedFiles(Application& app, const QStringList& paths)
{
    const FileList& list = app.mainWindow().File1;
    const NamePatterns pictures(list.pattern());
    const FileSystem& files = app.services().files;
    QString folder;
    QList<PlacementFile> placed;
    // The paths are only ever opened: as a folder for the lists, as a picture file by
    // the loader, which refuses what is no regular file.
    for (const QString& path : paths) {
        if (files.isDirectory(path)) {
            if (folder.isEmpty())
                folder = path;
            continue;
        }
        const QFileInfo file(path);
        if (pictures.matches(file.fileName()))
            placed.append({file.path(), file.fileName()});
    }
    if (folder.isEmpty() && placed.isEmpty()) {
        app.message(QStringLiteral("配置できる画像ファイルがありません。\n%1").arg(list.pattern()),
                    QStringLiteral("メッセージ"));
        return;
    }
    if (!folder.isEmpty())
        openFolderInLists(app, folder);
    if (!placed.isEmpty())
        placeFiles(app, placed);
}

} // namespace tavro
