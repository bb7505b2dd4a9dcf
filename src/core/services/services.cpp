#include "services.h"

#include <QDir>

namespace tavro {

QString FileSystem::absolute(const QString& path) const
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir(currentDirectory()).absoluteFilePath(path));
}

} // namespace tavro
