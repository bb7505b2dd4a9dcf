#pragma once

#include "services/file_names.h"
#include "services/services.h"

#include <vector>

namespace tavro {

// What a failed write's system error (errno) means, said for the user, with the system's
// own words after it (untranslated, whatever the locale, so that a report reads the same
// everywhere).
QString describeWriteFailure(int failure);
// Whether that error is the name's fault rather than the place's.
bool isNameFault(int failure);

// The real file system. The working directory is kept here rather than in the
// process, so that the driver's own relative paths stay put when the program moves.
class LocalFileSystem : public FileSystem
{
public:
    LocalFileSystem(QString workingDirectory, QString executableDirectory);

    QString currentDirectory() const override { return current_; }
    void setCurrentDirectory(const QString& path) override;
    QString executableDirectory() const override { return executable_; }
    void setExecutableDirectory(const QString& path) { executable_ = path; }

    bool exists(const QString& path) const override;
    bool isDirectory(const QString& path) const override;
    std::optional<QDateTime> lastModified(const QString& path) const override;
    std::optional<qint64> size(const QString& path) const override;
    std::optional<QByteArray> readAll(const QString& path) const override;
    bool canReplace(const QString& path) const override;
    bool makeFolder(const QString& path) override;
    bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error,
                         bool* nameAtFault = nullptr) override;
    bool writeAtomicallyAsMade(const QString& path, const FileProducer& produce, QString* error,
                               bool* nameAtFault = nullptr) override;
    QByteArray systemPath(const QString& path) const override;
    QString pathFromSystem(const QByteArray& systemPath) const override;
    std::optional<QStringList> files(const QString& folder, const QStringList& patterns,
                                     UnlistedFiles* unlisted = nullptr) const override;
    std::optional<QStringList> subfolders(const QString& folder) const override;
    QList<Volume> volumes() const override;

    // One entry of a folder.
    struct FolderEntry
    {
        QString name;         // as shown
        QByteArray path;      // as the system names it
        bool tooLong = false; // its path is past what the system opens
    };

private:
    // The entries' names, sorted, their real bytes kept.
    QStringList namesOf(const QString& folderPath, const std::vector<FolderEntry>& entries) const;

    QString current_;
    QString executable_;
    // Filled as folders are listed, which reading them does not change.
    mutable SystemNames names_;
};

} // namespace tavro
