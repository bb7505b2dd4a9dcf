/*
 * Implements the file, folder and drive list controls on top of the form's file-system services.
 * Each setter checks its input through those services and throws PlatformError for a missing or
 * unreadable folder or an unknown drive, then stores the result and calls changed(). The folder
 * and drive lists also run their change event, but only when the path or drive actually differs.
 * cloneAs copies the text and the properties struct onto a new control with the given index, and
 * dump writes each list's path or drive and entries as JSON.
 */
#include "list_controls.h"

#include "base/errors.h"
#include "forms/form.h"

#include <QJsonArray>

#include <algorithm>

namespace tavro {
namespace {

// The selection as a JSON array of indexes, in stored order.
QJsonArray indexesJson(const QList<int>& indexes)
{
    QJsonArray array;
    for (int index : indexes)
        array.append(index);
    return array;
}

// The volume that holds `path`: the one mounted deepest along it.
const Volume* volumeHolding(const QList<Volume>& volumes, const QString& path)
{
    // The longest root wins. With volumes "/" and "/media/usb", the path "/media/usb/docs" is held
    // by both, and "/media/usb" is picked. "/" holds every path.
    const Volume* best = nullptr;
    for (const Volume& volume : volumes) {
        // The trailing slash keeps "/media/usb" from holding "/media/usbx".
        const QString root =
            volume.rootPath.endsWith(u'/') ? volume.rootPath : volume.rootPath + u'/';
        const bool holds = path == volume.rootPath || path.startsWith(root) || root == u"/";
        if (holds && (!best || volume.rootPath.size() > best->rootPath.size()))
            best = &volume;
    }
    return best;
}

} // namespace

std::unique_ptr<Control> FileList::cloneAs(int index) const
{
    auto copy = std::make_unique<FileList>(form(), name(), index);
    copyTextTo(*copy);
    // Assigning the private base struct copies every property at once. selected_ and the
    // unlisted-file state are outside it, so the copy starts with no selection.
    static_cast<FileListProperties&>(*copy) = *this;
    return copy;
}

void FileList::setPath(const QString& path)
{
    const FileSystem& files = form().services().files;
    const QString absolute = files.absolute(path);
    // The folder is checked before path_ changes. The read itself happens in refresh, after path_
    // is already set.
    if (absolute.isEmpty() || !files.isDirectory(absolute))
        throw PlatformError(QStringLiteral("no folder \"%1\"").arg(path));
    path_ = absolute;
    refresh();
}

void FileList::refresh()
{
    // Reset first, so a folder that lists everything reports nothing unlisted; files() fills it
    // through the pointer.
    unlisted_ = {};
    // The pattern is split on ';' with empty pieces skipped, so "*.txt;;*.md" gives two patterns.
    const auto names =
        form().services().files.files(path_, pattern_.split(u';', Qt::SkipEmptyParts), &unlisted_);
    if (!names)
        throw PlatformError(QStringLiteral("cannot read \"%1\"").arg(path_));
    items_ = *names;
    // Old indexes would point into the previous listing.
    selected_.clear();
    changed();
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    // With no path yet there is nothing to read, and the pattern is only stored.
    if (!path_.isEmpty())
        refresh();
    changed();
}

void FileList::setSelected(const QList<int>& indexes)
{
    QList<int> valid;
    for (int index : indexes) {
        // Any bad index throws before the selection changes.
        if (index < 0 || index >= items_.size())
            throw PlatformError(QStringLiteral("%1 has no entry %2").arg(reference()).arg(index));
        // Duplicates are dropped; with the sort, {3,1,3} becomes {1,3}.
        if (!valid.contains(index))
            valid.append(index);
    }
    if (!multiSelect_ && valid.size() > 1)
        throw PlatformError(QStringLiteral("%1 selects one entry at most").arg(reference()));
    std::sort(valid.begin(), valid.end());
    selected_ = valid;
    changed();
}

void FileList::setMultiSelect(bool multiSelect)
{
    multiSelect_ = multiSelect;
    // selected_ is sorted, so the lowest index is kept.
    if (!multiSelect_ && selected_.size() > 1)
        selected_ = {selected_.first()};
    changed();
}

QString FileList::selectedName() const
{
    return selected_.isEmpty() ? QString() : items_.at(selected_.first());
}

std::optional<UnlistedFiles> FileList::takeUnlistedNews()
{
    // Each folder is reported at most once for the life of the control, even if a later read
    // leaves out different files.
    if (unlisted_.count == 0 || unlistedTold_.contains(path_))
        return std::nullopt;
    unlistedTold_.insert(path_);
    return unlisted_;
}

void FileList::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Path")] = path_;
    out[QStringLiteral("Pattern")] = pattern_;
    out[QStringLiteral("List")] = QJsonArray::fromStringList(items_);
    out[QStringLiteral("Selected")] = indexesJson(selected_);
}

std::unique_ptr<Control> FolderList::cloneAs(int index) const
{
    auto copy = std::make_unique<FolderList>(form(), name(), index);
    copyTextTo(*copy);
    static_cast<FolderListProperties&>(*copy) = *this;
    return copy;
}

void FolderList::setPath(const QString& path)
{
    const FileSystem& files = form().services().files;
    const QString absolute = files.absolute(path);
    if (absolute.isEmpty() || !files.isDirectory(absolute))
        throw PlatformError(QStringLiteral("no folder \"%1\"").arg(path));
    const auto folders = files.subfolders(absolute);
    if (!folders)
        throw PlatformError(QStringLiteral("cannot read \"%1\"").arg(path));
    const bool moved = absolute != path_;
    path_ = absolute;
    items_ = *folders;
    changed();
    // Re-setting the shown folder reloads its items without a change event.
    if (moved && on.change)
        on.change();
}

void FolderList::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Path")] = path_;
    out[QStringLiteral("List")] = QJsonArray::fromStringList(items_);
}

std::unique_ptr<Control> DriveList::cloneAs(int index) const
{
    auto copy = std::make_unique<DriveList>(form(), name(), index);
    copyTextTo(*copy);
    static_cast<DriveListProperties&>(*copy) = *this;
    return copy;
}

void DriveList::refresh()
{
    items_.clear();
    for (const Volume& volume : form().services().files.volumes())
        items_.append(volume.name);
    changed();
}

void DriveList::setDrive(const QString& drive)
{
    const QList<Volume> volumes = form().services().files.volumes();
    const Volume* picked = nullptr;
    for (const Volume& volume : volumes) {
        // There is no break, so the last volume with a matching name wins.
        if (volume.name == drive)
            picked = &volume;
    }
    // A path is tried only when no volume name matched.
    if (!picked && drive.startsWith(u'/'))
        picked = volumeHolding(volumes, drive);
    if (!picked)
        throw PlatformError(QStringLiteral("no drive \"%1\"").arg(drive));
    // A path on the current drive resolves to the same name and runs no change event.
    const bool differs = picked->name != drive_;
    drive_ = picked->name;
    changed();
    if (differs && on.change)
        on.change();
}

QString DriveList::rootPath() const
{
    for (const Volume& volume : form().services().files.volumes()) {
        if (volume.name == drive_)
            return volume.rootPath;
    }
    // Empty when no drive is picked or it is no longer mounted.
    return QString();
}

void DriveList::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Drive")] = drive_;
    out[QStringLiteral("List")] = QJsonArray::fromStringList(items_);
}

} // namespace tavro
