#include "local_file_system.h"

#include "services/regular_file.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tavro {
namespace {

void sortWithoutCase(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
}

bool isRealFileSystem(const QStorageInfo& volume)
{
    static const QStringList pseudo = {"proc",    "sysfs",  "devpts",   "tmpfs",   "cgroup",
                                       "cgroup2", "mqueue", "devtmpfs", "overlay_"};
    const QString type = QString::fromLatin1(volume.fileSystemType());
    return volume.isValid() && volume.isReady() && !pseudo.contains(type) &&
           !volume.rootPath().startsWith(QLatin1String("/proc")) &&
           !volume.rootPath().startsWith(QLatin1String("/sys")) &&
           !volume.rootPath().startsWith(QLatin1String("/dev")) &&
           !volume.rootPath().startsWith(QLatin1String("/run"));
}

// What went wrong, said for the user, with the system's own words after it (untranslated,
// whatever the locale, so that a report reads the same everywhere).
QString describeWriteFailure(int failure)
{
    QString reason;
    switch (failure) {
    case ENOSPC:
    case EDQUOT:
        reason = QStringLiteral("ディスクの空き容量が足りません。");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        reason = QStringLiteral("書き込みが許可されていません。");
        break;
    case ENOENT:
    case ENOTDIR:
        reason = QStringLiteral("保存先のフォルダーがありません。");
        break;
    case EFBIG:
        reason = QStringLiteral("ファイルが大きすぎます。");
        break;
    default:
        reason = QStringLiteral("書き込みに失敗しました。");
        break;
    }
    return reason + QStringLiteral("（%1）").arg(QString::fromUtf8(::strerrordesc_np(failure)));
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
    QFile file;
    if (!openRegularFile(file, absolute(path)))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool LocalFileSystem::canReplace(const QString& path) const
{
    const QFileInfo file(absolute(path));
    return file.isFile() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

bool LocalFileSystem::makeFolder(const QString& path)
{
    return QDir().mkpath(absolute(path));
}

bool LocalFileSystem::writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    // Unbuffered, so that a full disk fails the write itself: a buffered write only
    // fills memory, and the final flush's failure does not stop the rename.
    QSaveFile file(absolute(path));
    int failure = 0;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        failure = errno != 0 ? errno : EIO;
    } else {
        qsizetype written = 0;
        errno = 0;
        while (written < bytes.size()) {
            const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
            if (step <= 0) {
                failure = errno != 0 ? errno : EIO;
                break;
            }
            written += qsizetype(step);
        }
        // On the disk before it takes the old file's place.
        if (failure == 0 && ::fsync(file.handle()) != 0)
            failure = errno;
    }
    errno = 0;
    if (failure == 0 && file.commit())
        return true;
    if (failure == 0)
        failure = errno != 0 ? errno : EIO;
    file.cancelWriting();
    if (error)
        *error = describeWriteFailure(failure);
    return false;
}

bool LocalFileSystem::writeStreamAtomically(const QString& path, const StreamWriter& write,
                                            QString* error)
{
    QSaveFile file(absolute(path));
    int failure = 0;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        failure = errno != 0 ? errno : EIO;
    } else {
        errno = 0;
        const bool written = write(file);
        // A write the device refused (a full disk) counts even when the writer did not see it.
        if (file.error() != QFileDevice::NoError || !file.flush())
            failure = errno != 0 ? errno : EIO;
        else if (!written)
            failure = -1;
        else if (::fsync(file.handle()) != 0)
            failure = errno;
    }
    errno = 0;
    if (failure == 0 && file.commit())
        return true;
    if (failure == 0)
        failure = errno != 0 ? errno : EIO;
    file.cancelWriting();
    if (error && failure > 0)
        *error = describeWriteFailure(failure);
    return false;
}

std::optional<QStringList> LocalFileSystem::files(const QString& folder,
                                                  const QStringList& patterns) const
{
    QDir dir(absolute(folder));
    if (!dir.exists() || !dir.isReadable())
        return std::nullopt;
    QList<QRegularExpression> matchers;
    for (const QString& pattern : patterns) {
        matchers.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                               QRegularExpression::CaseInsensitiveOption));
    }
    QStringList names;
    // Pipes, devices and sockets are no pictures: listed, they would hang whoever opens them.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : entries) {
        if (isRegularFile(dir.filePath(name)) &&
            std::any_of(matchers.begin(), matchers.end(),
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
        if (std::any_of(result.begin(), result.end(),
                        [&](const Volume& known) { return known.rootPath == root; }))
            continue;
        result.append({root, root});
    }
    if (result.isEmpty())
        result.append({QStringLiteral("/"), QStringLiteral("/")});
    std::sort(result.begin(), result.end(),
              [](const Volume& a, const Volume& b) { return a.rootPath < b.rootPath; });
    return result;
}

} // namespace tavro
