#pragma once

// Writing a test's fixture files into its scratch folder.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tavro::test {

// Writes `bytes` as `name` in `folder` and gives the file's path; the test stops when
// it cannot.
inline QString writeFixture(const QTemporaryDir& folder, const QString& name,
                            const QByteArray& bytes)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        qFatal("cannot write fixture %s", qPrintable(file.fileName()));
    return file.fileName();
}

} // namespace tavro::test
