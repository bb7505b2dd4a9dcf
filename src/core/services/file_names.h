#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <mutex>

namespace tavro {

// The system names files by bytes; the program by text. Names in UTF-8 are read as
// such. Others (Latin-1, or Shift_JIS from old Windows archives) are shown as best they
// decode, and their real bytes are kept, so that such a file is still opened by what
// it is really called.

// The text of one name (no '/'): UTF-8, else Shift_JIS, else Latin-1.
QString decodeFileName(QByteArrayView raw);

// The names met in folder listings whose bytes the text does not give back, by the
// text of their absolute paths. Shared by every thread that opens files.
class SystemNames
{
public:
    // `path` (absolute, text) is called `systemPath` on the disk.
    void remember(const QString& path, const QByteArray& systemPath);
    // What the system calls the absolute `path`: the bytes kept for it or for the
    // deepest folder holding it, the rest in UTF-8.
    QByteArray systemPath(const QString& path) const;

private:
    mutable std::mutex mutex_;
    QHash<QString, QByteArray> paths_;
};

} // namespace tavro
