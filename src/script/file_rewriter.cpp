/*
 * Simulates another program saving over files while Tavro reads them. The constructor reads every
 * file's bytes, then starts a thread that truncates and rewrites each file in 64 KiB pieces until
 * the destructor raises the stop flag and joins. The thread then writes each file back whole.
 */
#include "file_rewriter.h"

#include "scripted_services.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace tavro::script {

FileRewriter::FileRewriter(const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ScenarioError{QStringLiteral("cannot read %1").arg(path)};
        files_.push_back({QFile::encodeName(path), file.readAll()});
    }
    // The thread is started last, so an unreadable file throws before any thread exists, and
    // files_ is complete before the thread reads it without a lock.
    thread_ = std::thread([this] { rewriteUntilStopped(); });
}

FileRewriter::~FileRewriter()
{
    stopping_ = true;
    thread_.join();
}

void FileRewriter::rewriteUntilStopped()
{
    // Small pieces, so that readers often find a file shorter than it was a moment ago.
    constexpr qsizetype Piece = 64 * 1024;
    while (!stopping_) {
        for (const File& file : files_) {
            // A file that cannot be opened is skipped this pass and tried again on the next one.
            const int descriptor = ::open(file.path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (descriptor < 0)
                continue;
            // The flag is checked after each piece, so the destructor's join does not wait for a
            // large file to finish.
            for (qsizetype at = 0; at < file.bytes.size() && !stopping_; at += Piece) {
                const qsizetype length = std::min(Piece, file.bytes.size() - at);
                if (::write(descriptor, file.bytes.constData() + at, size_t(length)) < 0)
                    break;
            }
            ::close(descriptor);
        }
    }
    // Left whole, whatever the scenario does next.
    for (const File& file : files_) {
        QFile whole(QFile::decodeName(file.path));
        if (whole.open(QIODevice::WriteOnly | QIODevice::Truncate))
            whole.write(file.bytes);
    }
}

} // namespace tavro::script
