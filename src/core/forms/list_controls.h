#pragma once

#include "forms/control.h"
#include "services/services.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace tavro {

struct FileListProperties
{
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    QStringList items_;
    bool multiSelect_ = true;
};

// A file list: the files of one folder that match its pattern, with an extended
// multiple selection or a single one.
class FileList : public TextControl, private FileListProperties
{
public:
    FileList(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index)
    {
        setBackColor(rgb(255, 255, 255));
    }
    ControlKind kind() const override { return ControlKind::FileList; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& path() const { return path_; }
    // Reads the folder afresh; throws PlatformError when it cannot be read.
    void setPath(const QString& path);
    void refresh();
    const QString& pattern() const { return pattern_; }
    void setPattern(const QString& pattern);

    const QStringList& items() const { return items_; }
    const QList<int>& selected() const { return selected_; }
    bool isSelected(int index) const { return selected_.contains(index); }
    void setSelected(const QList<int>& indexes);
    bool multiSelect() const { return multiSelect_; }
    void setMultiSelect(bool multiSelect);
    // The name of the first selected entry; empty when none is selected.
    QString selectedName() const;
    // The files the last reading of the folder could not list, the first time that
    // folder leaves some out; nothing after that, so that the user is told once.
    std::optional<UnlistedFiles> takeUnlistedNews();

    void dump(QJsonObject& out) const override;

private:
    QList<int> selected_;
    UnlistedFiles unlisted_;
    QSet<QString> unlistedTold_; // folders whose unlisted files were told
};

struct FolderListProperties
{
    QString path_;
    QStringList items_;
};

// A folder list: the subfolders of its path; opening one runs the change event.
class FolderList : public TextControl, private FolderListProperties
{
public:
    FolderList(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index)
    {
        setBackColor(rgb(255, 255, 255));
    }
    ControlKind kind() const override { return ControlKind::FolderList; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& path() const { return path_; }
    // Moves to `path` and runs the change event when it differs from the path shown;
    // throws PlatformError for a folder that cannot be read.
    void setPath(const QString& path);
    const QStringList& items() const { return items_; }

    void dump(QJsonObject& out) const override;
};

struct DriveListProperties
{
    QString drive_;
    QStringList items_;
};

// A drive list: the mounted volumes; picking one runs the change event.
class DriveList : public TextControl, private DriveListProperties
{
public:
    DriveList(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index)
    {
        setBackColor(rgb(255, 255, 255));
    }
    ControlKind kind() const override { return ControlKind::DriveList; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& drive() const { return drive_; }
    // Picks a drive by its name as the list shows it (or a path on it); runs the change
    // event when it differs. Throws PlatformError for a name that is no drive.
    void setDrive(const QString& drive);
    // The folder the picked drive is mounted at.
    QString rootPath() const;
    const QStringList& items() const { return items_; }
    void refresh();

    void dump(QJsonObject& out) const override;
};

} // namespace tavro
