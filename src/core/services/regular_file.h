#pragma once

#include <QFile>
#include <QString>

namespace tavro {

// Pictures and the settings file are read from regular files only. A named pipe, a
// device or a socket (or a link to one) would block or never end, so it is refused.

// Whether `path` names a regular file, links followed.
bool isRegularFile(const QString& path);

// Opens `path` for reading when it is a regular file. The open itself never waits: a
// pipe is opened without blocking, seen for what it is and closed again.
bool openRegularFile(QFile& file, const QString& path);

} // namespace tavro
