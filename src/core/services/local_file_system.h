#pragma once

#include "services/services.h"

namespace tavro {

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
    bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error) override;
    bool writeStreamAtomically(const QString& path, const StreamWriter& write,
                               QString* error) override;
    std::optional<QStringList> files(const QString& folder,
                                     const QStringList& patterns) const override;
    std::optional<QStringList> subfolders(const QString& folder) const override;
    QList<Volume> volumes() const override;

private:
    QString current_;
    QString executable_;
};

} // namespace tavro
