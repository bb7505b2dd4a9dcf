#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tavro {

// Pictures and the settings file are read from regular files only. A named pipe, a
// device or a socket (or a link to one) would block or never end, so it is refused.

// Whether `path` names a regular file, links followed.
bool isRegularFile(const QString& path);
bool isRegularFile(const QByteArray& systemPath);

// Opens `path` for reading when it is a regular file. The open itself never waits: a
// pipe is opened without blocking, seen for what it is and closed again.
bool openRegularFile(QFile& file, const QString& path);
// The same by the bytes the system names the file by.
bool openRegularFile(QFile& file, const QByteArray& systemPath);

} // namespace tavro
