/*
 * Tests and opens paths as regular files; text paths go through QFile::encodeName to the byte
 * overloads. The open uses O_NONBLOCK so a FIFO with no writer cannot stall it, checks the type
 * with fstat on the descriptor, then clears O_NONBLOCK so reads block normally before QFile takes
 * the descriptor over.
 */
#include "regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro {

bool isRegularFile(const QString& path)
{
    return isRegularFile(QFile::encodeName(path));
}

bool isRegularFile(const QByteArray& systemPath)
{
    struct stat status = {};
    return ::stat(systemPath.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool openRegularFile(QFile& file, const QString& path)
{
    return openRegularFile(file, QFile::encodeName(path));
}

bool openRegularFile(QFile& file, const QByteArray& systemPath)
{
    int descriptor = -1;
    do {
        // Retried when a signal interrupts it.
        descriptor = ::open(systemPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return false;
    // Checked on what was opened, not on the name, so a swap in between changes nothing.
    struct stat status = {};
    const int flags = ::fcntl(descriptor, F_GETFL);
    // QFile owns the descriptor only after its open succeeds, so every failure here closes it by
    // hand.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

} // namespace tavro
