#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>
#include <vector>

namespace tavro::script {

// Another program saving over files again and again while Tavro reads them, as an
// editor or a sync tool does: on a thread of its own, each file is cut to nothing and
// written anew with the bytes it held at the start, a piece at a time, until stopped.
class FileRewriter
{
public:
    // Throws ScenarioError naming a file that cannot be read.
    explicit FileRewriter(const QStringList& paths);
    ~FileRewriter();
    FileRewriter(const FileRewriter&) = delete;
    FileRewriter& operator=(const FileRewriter&) = delete;

private:
    struct File
    {
        QByteArray path; // as the system names it
        QByteArray bytes;
    };
    void rewriteUntilStopped();

    std::vector<File> files_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace tavro::script
