/*
 * Writes each fuzz input over one file in a temporary folder made once for the run.
 */
#include "input_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace tavro::fuzz {

QString writeInputFile(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input"));
    QFile file(path);
    // Aborts on any failed open, short write or flush, so no target reads stale bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size) ||
        !file.flush())
        std::abort();
    return path;
}

} // namespace tavro::fuzz
