/*
 * Default FileSystem conversions: paths resolved against currentDirectory() and cleaned, and text
 * and bytes converted by QFile's local encoding, with nothing remembered.
 */
#include "services.h"

#include <QDir>
#include <QFile>

namespace tavro {

QString FileSystem::absolute(const QString& path) const
{
    // An empty path is returned as is, not resolved against the current directory.
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir(currentDirectory()).absoluteFilePath(path));
}

QByteArray FileSystem::systemPath(const QString& path) const
{
    return QFile::encodeName(absolute(path));
}

QString FileSystem::pathFromSystem(const QByteArray& systemPath) const
{
    return QFile::decodeName(systemPath);
}

} // namespace tavro
