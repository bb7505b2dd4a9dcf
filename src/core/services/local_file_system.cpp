/*
 * Implements FileSystem on POSIX calls. Text paths are made absolute against current_, then turned
 * to bytes through names_, which files, subfolders and pathFromSystem fill. A name shown in a
 * listing therefore opens later by its real bytes. Saves go through a temporary file that is
 * synced and renamed over the target, and errno values become messages for the user.
 */
#include "local_file_system.h"

#include "services/regular_file.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro {
namespace {

// Case is ignored first; names equal apart from case are then ordered exactly, so "A.jpg" comes
// before "a.jpg" every time.
void sortWithoutCase(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
}

// A volume is dropped when it is not valid and ready, when its type is in the list, or when it is
// mounted under /proc, /sys, /dev or /run.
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
    // Several errno values share one message; every other value gets the general one.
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
    // The system's own description follows in parentheses.
    return reason + QStringLiteral("（%1）").arg(QString::fromUtf8(::strerrordesc_np(failure)));
}

bool isNameFault(int failure)
{
    // These come from the path itself (a missing or non-folder parent, a folder, a name too long,
    // an invalid name or a link loop); lack of space or of permission is the place's fault.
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
    // Links are followed; any failure gives nullopt and its errno is not kept.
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
    // Only a folder that cannot be opened gives nullopt.
    if (!dir)
        return std::nullopt;
    // A folder of "/" gives "/a", not "//a".
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        FolderEntry read{decodeFileName(raw), prefix + raw};
        // Marked, not dropped: the `keep` filter decides what to do with it.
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
        // An entry is dropped when its name is shared and its bytes are not that name in UTF-8.
        // Two entries shown as "x", one stored as the UTF-8 of "x" and one as other bytes, keep
        // the first and return 1; when no sharer is UTF-8, all of them go.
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
    // Resolved against the old working directory, so a relative path moves from where it was.
    current_ = absolute(path);
}

QByteArray LocalFileSystem::systemPath(const QString& path) const
{
    // Made absolute first, so relative and absolute spellings of one file find the same entry.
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
    // Seconds and nanoseconds to milliseconds, the rest dropped: 2 s and 1,500,000 ns give 2001
    // ms.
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
    // Anything but a regular file is refused here.
    if (!openRegularFile(file, systemPath(path)))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error gives nullopt rather than the bytes read so far.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool LocalFileSystem::canReplace(const QString& path) const
{
    const QFileInfo file(absolute(path));
    // The folder must be writable too, because a replace makes a new file there and renames it.
    return file.isFile() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

bool LocalFileSystem::makeFolder(const QString& path)
{
    // Missing parents are made as well; a folder that already exists counts as success.
    return QDir().mkpath(absolute(path));
}

bool LocalFileSystem::writeAtomically(const QString& path, const QByteArray& bytes, QString* error,
                                      bool* nameAtFault)
{
    // The whole buffer goes to the sink in one call.
    return writeAtomicallyAsMade(
        path,
        [&bytes](const FilePieceSink& write) { return write(bytes.constData(), bytes.size()); },
        error, nameAtFault);
}

bool LocalFileSystem::writeAtomicallyAsMade(const QString& path, const FileProducer& produce,
                                            QString* error, bool* nameAtFault)
{
    // The new file is made beside the old under a name of its own, reaches the disk
    // (one fsync, whose failure stops the save), then takes the old one's place; a
    // link is followed, so that the file it names is the one replaced.
    QFileInfo info(absolute(path));
    // A dangling link has no canonical path, so the link's own path is used.
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty()
                               ? info.canonicalFilePath()
                               : info.absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    // mkostemp replaces the Xs and makes the file exclusively; being in the target's folder keeps
    // the rename on one file system.
    QByteArray temporaryName = targetName + ".XXXXXX";
    int failure = 0;
    // Cleared so that an old errno is never taken for this call's failure.
    errno = 0;
    // A folder of that name is refused before the system is asked.
    const int descriptor = isDirectory(path) ? -1 : ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (descriptor < 0) {
        // EISDIR for a folder, else mkostemp's errno, else EIO when none was set.
        failure = isDirectory(path) ? EISDIR : errno != 0 ? errno : EIO;
    } else {
        // The old file's permissions, or a new file's.
        struct stat old
        {
        };
        // The permission bits, setuid, setgid and sticky included, are taken from the file being
        // replaced.
        if (::stat(targetName.constData(), &old) == 0) {
            ::fchmod(descriptor, old.st_mode & 07777);
        } else {
            // umask can only be read by setting it, so it is set and put back; mask 022 gives 0644
            // instead of mkostemp's 0600.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(descriptor, 0666 & ~mask);
        }
        // Retries when interrupted and goes on after short writes; a zero-byte write with no errno
        // counts as EIO.
        const auto write = [descriptor, &failure](const char* data, qint64 size) {
            while (size > 0) {
                errno = 0;
                const ssize_t step = ::write(descriptor, data, size_t(size));
                if (step < 0 && errno == EINTR)
                    continue;
                if (step <= 0) {
                    failure = errno != 0 ? errno : EIO;
                    return false;
                }
                data += step;
                size -= step;
            }
            return true;
        };
        // A producer that stops without a sink failure gets EIO; a sink failure keeps its own
        // errno.
        if (!produce(write) && failure == 0)
            failure = EIO;
        if (failure == 0 && ::fsync(descriptor) != 0)
            failure = errno;
        // Always closed; its error counts only when nothing failed before.
        if (::close(descriptor) != 0 && failure == 0)
            failure = errno;
        // The rename swaps the file in one step, so readers see the old file or the whole new one.
        if (failure == 0 && ::rename(temporaryName.constData(), targetName.constData()) != 0)
            failure = errno != 0 ? errno : EIO;
        // After a successful rename the temporary name is gone, so only failed saves leave
        // something to remove.
        if (failure != 0)
            ::unlink(temporaryName.constData());
    }
    if (failure == 0)
        return true;
    // The outputs are written only on failure.
    if (error)
        *error = describeWriteFailure(failure);
    if (nameAtFault)
        *nameAtFault = isNameFault(failure);
    return false;
}

QStringList LocalFileSystem::namesOf(const QString& folderPath,
                                     const std::vector<FolderEntry>& entries) const
{
    QStringList names;
    const QString prefix = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    for (const FolderEntry& entry : entries) {
        // Each name is remembered under the folder's text, so systemPath later gives back the
        // bytes read here.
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
        // Patterns are trimmed and matched without case; an entry is kept when any one matches, so
        // no patterns list nothing.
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
        // Only names that match a pattern are counted as too long.
        if (entry.tooLong)
            ++tooLong;
        // The bytes overload follows links, so a link to a regular file is listed.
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
        // Hidden folders (a leading '.') and paths too long are left out.
        if (entry.tooLong || entry.name.startsWith(u'.'))
            return false;
        const auto status = statusOf(entry.path);
        // Links are followed, so a link to a folder is listed as one.
        return status && S_ISDIR(status->st_mode);
    });
    if (!entries)
        return std::nullopt;
    // Subfolders report no unlisted count, so the number is dropped.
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
        // A root mounted more than once is listed once.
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
