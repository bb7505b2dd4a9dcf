#include "dropped_files.h"

#include "session/application.h"
#include "session/windows/main_window.h"
#include "sheet/placement.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace tavro {
namespace {

// Whether the file list would show a dropped file: the folder's listing by the list's
// pattern decides, so a drop takes exactly the files the list would offer. Each folder
// is read once per drop.
class ListedFiles
{
public:
    ListedFiles(const FileSystem& files, const QString& pattern)
        : files_(files), patterns_(pattern.split(u';', Qt::SkipEmptyParts))
    {
    }

    bool contains(const QFileInfo& file)
    {
        auto listed = listings_.find(file.path());
        if (listed == listings_.end()) {
            const auto names = files_.files(file.path(), patterns_);
            listed = listings_.insert(
                file.path(), names ? QSet<QString>(names->begin(), names->end()) : QSet<QString>());
        }
        return listed->contains(file.fileName());
    }

private:
    const FileSystem& files_;
    const QStringList patterns_;
    QHash<QString, QSet<QString>> listings_;
};

} // namespace

void takeDroppedFiles(Application& app, const QStringList& paths)
{
    const FileList& list = app.mainWindow().File1;
    const FileSystem& files = app.services().files;
    ListedFiles pictures(files, list.pattern());
    QString folder;
    QList<PlacementFile> placed;
    // The paths are only ever opened: as a folder for the lists, as a picture file by
    // the loader.
    for (const QString& path : paths) {
        if (files.isDirectory(path)) {
            if (folder.isEmpty())
                folder = path;
            continue;
        }
        const QFileInfo file(path);
        if (pictures.contains(file))
            placed.append({file.path(), file.fileName()});
    }
    if (folder.isEmpty() && placed.isEmpty()) {
        app.message(QStringLiteral("配置できる画像ファイルがありません。\n%1").arg(list.pattern()),
                    QStringLiteral("メッセージ"));
        return;
    }
    if (!folder.isEmpty())
        app.links().openFolderInLists(folder);
    if (!placed.isEmpty())
        placeFiles(app, placed);
}

} // namespace tavro
