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
#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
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

} // namespace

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

bool isNameFault(int failure)
{
    switch (failure) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return true;
    default:
        return false;
    }
}

namespace {

std::optional<struct stat> statusOf(const QByteArray& systemPath)
{
    struct stat status = {};
    if (::stat(systemPath.constData(), &status) != 0)
        return std::nullopt;
    return status;
}

using FolderEntry = LocalFileSystem::FolderEntry;

// The entries of a folder whose names `keep` accepts, by their real bytes.
template <typename Keep>
std::optional<std::vector<FolderEntry>> readFolder(const QByteArray& folder, Keep keep)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return std::nullopt;
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        FolderEntry read{decodeFileName(raw), prefix + raw};
        read.tooLong = read.path.size() >= PATH_MAX;
        if (keep(read))
            entries.push_back(std::move(read));
    }
    ::closedir(dir);
    return entries;
}

// Entries whose names read alike cannot be told apart by name: the one whose name is
// its real bytes keeps it, the others are left out. Returns how many were.
int dropLookalikes(std::vector<FolderEntry>& entries)
{
    QHash<QString, int> seen;
    for (const FolderEntry& entry : entries)
        ++seen[entry.name];
    const auto before = entries.size();
    std::erase_if(entries, [&](const FolderEntry& entry) {
        return seen.value(entry.name) > 1 && !entry.path.endsWith('/' + entry.name.toUtf8());
    });
    return int(before - entries.size());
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

QByteArray LocalFileSystem::systemPath(const QString& path) const
{
    return names_.systemPath(absolute(path));
}

QString LocalFileSystem::pathFromSystem(const QByteArray& systemPath) const
{
    // Name by name, each folder on the way kept with its bytes, as listing it would.
    const QList<QByteArray> names = systemPath.split('/');
    QString path;
    QByteArray bytes;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) {
            path += u'/';
            bytes += '/';
        }
        path += decodeFileName(names[i]);
        bytes += names[i];
        if (!names[i].isEmpty())
            names_.remember(path, bytes);
    }
    return path;
}

bool LocalFileSystem::exists(const QString& path) const
{
    return statusOf(systemPath(path)).has_value();
}

bool LocalFileSystem::isDirectory(const QString& path) const
{
    const auto status = statusOf(systemPath(path));
    return status && S_ISDIR(status->st_mode);
}

std::optional<QDateTime> LocalFileSystem::lastModified(const QString& path) const
{
    const auto status = statusOf(systemPath(path));
    if (!status)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(status->st_mtim.tv_sec) * 1000 +
                                          status->st_mtim.tv_nsec / 1'000'000);
}

std::optional<qint64> LocalFileSystem::size(const QString& path) const
{
    const auto status = statusOf(systemPath(path));
    if (!status)
        return std::nullopt;
    return qint64(status->st_size);
}

std::optional<QByteArray> LocalFileSystem::readAll(const QString& path) const
{
    QFile file;
    if (!openRegularFile(file, systemPath(path)))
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

bool LocalFileSystem::writeAtomically(const QString& path, const QByteArray& bytes, QString* error,
                                      bool* nameAtFault)
{
    // Unbuffered, so that a full disk fails the write itself: a buffered write only
    // fills memory, and the final flush's failure does not stop the rename.
    QSaveFile file(absolute(path));
    int failure = 0;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A folder of that name is refused before the system is asked.
        failure = errno != 0 ? errno : isDirectory(path) ? EISDIR : EIO;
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
    if (nameAtFault)
        *nameAtFault = isNameFault(failure);
    return false;
}

bool LocalFileSystem::writeStreamAtomically(const QString& path, const StreamWriter& write,
                                            QString* error)
{
    QSaveFile file(absolute(path));
    int failure = 0;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        // A folder of that name is refused before the system is asked.
        failure = errno != 0 ? errno : isDirectory(path) ? EISDIR : EIO;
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

QStringList LocalFileSystem::namesOf(const QString& folderPath,
                                     const std::vector<FolderEntry>& entries) const
{
    QStringList names;
    const QString prefix = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    for (const FolderEntry& entry : entries) {
        names_.remember(prefix + entry.name, entry.path);
        names.append(entry.name);
    }
    sortWithoutCase(names);
    return names;
}

std::optional<QStringList> LocalFileSystem::files(const QString& folder,
                                                  const QStringList& patterns,
                                                  UnlistedFiles* unlisted) const
{
    QList<QRegularExpression> matchers;
    for (const QString& pattern : patterns) {
        matchers.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                               QRegularExpression::CaseInsensitiveOption));
    }
    const QString folderPath = absolute(folder);
    int tooLong = 0;
    // Pipes, devices and sockets are no pictures: listed, they would hang whoever opens them.
    auto entries = readFolder(names_.systemPath(folderPath), [&](const FolderEntry& entry) {
        if (!std::any_of(matchers.begin(), matchers.end(),
                         [&](const auto& matcher) { return matcher.match(entry.name).hasMatch(); }))
            return false;
        if (entry.tooLong)
            ++tooLong;
        return !entry.tooLong && isRegularFile(entry.path);
    });
    if (!entries)
        return std::nullopt;
    const int lookalikes = dropLookalikes(*entries);
    if (unlisted) {
        *unlisted = {};
        unlisted->count = tooLong + lookalikes;
        if (tooLong)
            unlisted->reasons.append(QStringLiteral("パスが長すぎます。"));
        if (lookalikes)
            unlisted->reasons.append(QStringLiteral("ほかのファイルと同じ名前に読めます。"));
    }
    return namesOf(folderPath, *entries);
}

std::optional<QStringList> LocalFileSystem::subfolders(const QString& folder) const
{
    const QString folderPath = absolute(folder);
    auto entries = readFolder(names_.systemPath(folderPath), [](const FolderEntry& entry) {
        if (entry.tooLong || entry.name.startsWith(u'.'))
            return false;
        const auto status = statusOf(entry.path);
        return status && S_ISDIR(status->st_mode);
    });
    if (!entries)
        return std::nullopt;
    dropLookalikes(*entries);
    return namesOf(folderPath, *entries);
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
