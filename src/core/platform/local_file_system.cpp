/*
 * Answers file and folder questions and writes files on the local disk, each path passing through
 * `absolute` first. Lookups that can fail give an empty optional rather than a default value.
 * Listings come back sorted without regard to case, and volumes are the mounted real file systems,
 * one per root path.
 */
#include "local_file_system.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>

namespace tavro {
namespace {

void sortWithoutCase(QStringList& names)
{
    // Ties under case-insensitive order fall back to exact order, so "A.jpg" comes before "a.jpg",
    // since 'A' has the lower code.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
}

bool isRealFileSystem(const QStorageInfo& volume)
{
    // A volume is listed only when it is valid, ready, of none of these types and rooted outside
    // /proc, /sys, /dev and /run.
    static const QStringList pseudo = {"proc",    "sysfs",  "devpts",   "tmpfs",   "cgroup",
                                       "cgroup2", "mqueue", "devtmpfs", "overlay_"};
    const QString type = QString::fromLatin1(volume.fileSystemType());
    return volume.isValid() && volume.isReady() && !pseudo.contains(type) &&
           !volume.rootPath().startsWith(QLatin1String("/proc")) &&
           !volume.rootPath().startsWith(QLatin1String("/sys")) &&
           !volume.rootPath().startsWith(QLatin1String("/dev")) &&
           !volume.rootPath().startsWith(QLatin1String("/run"));
}

} // namespace

LocalFileSystem::LocalFileSystem(QString workingDirectory, QString executableDirectory)
    : current_(QDir::cleanPath(std::move(workingDirectory))),
      executable_(QDir::cleanPath(std::move(executableDirectory)))
{
}

void LocalFileSystem::setCurrentDirectory(const QString& path)
{
    current_ = absolute(path);
}

bool LocalFileSystem::exists(const QString& path) const
{
    return QFileInfo::exists(absolute(path));
}

bool LocalFileSystem::isDirectory(const QString& path) const
{
    return QFileInfo(absolute(path)).isDir();
}

std::optional<QDateTime> LocalFileSystem::lastModified(const QString& path) const
{
    const QFileInfo info(absolute(path));
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

std::optional<qint64> LocalFileSystem::size(const QString& path) const
{
    const QFileInfo info(absolute(path));
    if (!info.exists())
        return std::nullopt;
    return info.size();
}

std::optional<QByteArray> LocalFileSystem::readAll(const QString& path) const
{
    QFile file(absolute(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An open or read error gives nothing, so an empty array means the file was read and was
    // empty.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool LocalFileSystem::canReplace(const QString& path) const
{
    const QFileInfo file(absolute(path));
    // The folder must be writable as well as the file, since writing through QSaveFile creates its
    // temporary file in the same folder.
    return file.isFile() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

bool LocalFileSystem::makeFolder(const QString& path)
{
    // mkpath also makes missing parent folders and succeeds when the folder already exists.
    return QDir().mkpath(absolute(path));
}

bool LocalFileSystem::writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(absolute(path));
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves the old file as it was; `error` may be null.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QStringList> LocalFileSystem::files(const QString& folder,
                                                  const QStringList& patterns) const
{
    QDir dir(absolute(folder));
    if (!dir.exists() || !dir.isReadable())
        return std::nullopt;
    QList<QRegularExpression> matchers;
    // Each pattern is trimmed and matched as a case-insensitive wildcard against the whole name,
    // so " *.JPG" takes "photo.jpg"; with no patterns the list is empty.
    for (const QString& pattern : patterns) {
        matchers.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                               QRegularExpression::CaseInsensitiveOption));
    }
    QStringList names;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries) {
        if (std::any_of(matchers.begin(), matchers.end(),
                        [&](const auto& matcher) { return matcher.match(name).hasMatch(); }))
            names.append(name);
    }
    sortWithoutCase(names);
    return names;
}

std::optional<QStringList> LocalFileSystem::subfolders(const QString& folder) const
{
    QDir dir(absolute(folder));
    if (!dir.exists() || !dir.isReadable())
        return std::nullopt;
    // Without QDir::Hidden, hidden folders are left out here, unlike hidden files in `files`.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortWithoutCase(names);
    return names;
}

QList<Volume> LocalFileSystem::volumes() const
{
    QList<Volume> result;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!isRealFileSystem(volume))
            continue;
        const QString root = volume.rootPath();
        // A root mounted more than once is listed once.
        if (std::any_of(result.begin(), result.end(),
                        [&](const Volume& known) { return known.rootPath == root; }))
            continue;
        result.append({root, root});
    }
    // With no real volume found, "/" stands alone, so the list is never empty.
    if (result.isEmpty())
        result.append({QStringLiteral("/"), QStringLiteral("/")});
    std::sort(result.begin(), result.end(),
              [](const Volume& a, const Volume& b) { return a.rootPath < b.rootPath; });
    return result;
}

} // namespace tavro
