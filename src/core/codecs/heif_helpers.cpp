/*
 * Starts decoding helper processes and moves bytes to and from them over a socket. HeifHelpers
 * hands out an idle helper under its mutex, or spawns a new one whose socket end is descriptor 3,
 * with stdin and stdout on /dev/null. giveBack keeps up to keptIdle helpers, and any other helper
 * is destroyed, which kills and reaps its process. HeifHelperChannel moves whole buffers with
 * non-blocking send and recv, polling in short steps and checking cancellation and the deadline
 * before each step.
 */
#include "heif_helpers.h"

#include "heif_helper_protocol.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace tavro {

namespace {

// A helper process, started with its end of the socket as descriptor 3.
class HelperProcess final : public HeifHelper
{
public:
    HelperProcess(pid_t pid, int socket) : pid_(pid), socket_(socket) {}
    ~HelperProcess() override
    {
        kill();
        ::close(socket_);
    }

    int socket() const override { return socket_; }

    void kill() override
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        // Blocks until the killed process is collected; pid_ becomes 0, so a later kill or the
        // destructor does nothing more.
        reap(0);
    }

    bool endedOverCap(QDeadlineTimer deadline) override
    {
        while (pid_ > 0 && !deadline.hasExpired()) {
            // Polls every 2 ms without blocking; if the deadline passes first, the kill below
            // collects it and overCap_ stays false.
            if (reap(WNOHANG))
                break;
            ::usleep(2000);
        }
        kill();
        return overCap_;
    }

private:
    // True once the process is gone.
    bool reap(int options)
    {
        int status = 0;
        pid_t done;
        do
            done = ::waitpid(pid_, &status, options);
        while (done < 0 && errno == EINTR);
        if (done == 0)
            return false;
        // Any other result, such as an error other than EINTR, also counts the process as gone but
        // leaves overCap_ false.
        if (done == pid_)
            overCap_ = WIFEXITED(status) && WEXITSTATUS(status) == heif_helper::kExitOverCap;
        pid_ = 0;
        return true;
    }

    pid_t pid_;
    int socket_;
    bool overCap_ = false;
};

} // namespace

HeifHelperOptions HeifHelperOptions::besideProgram()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/tavro-heif")};
}

HeifHelpers::HeifHelpers(HeifHelperOptions options, int keptIdle)
    : options_(std::move(options)), keptIdle_(keptIdle)
{
}

HeifHelpers::~HeifHelpers() = default;

std::unique_ptr<HeifHelper> HeifHelpers::take(bool fresh)
{
    if (!fresh) {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<HeifHelper> helper = std::move(idle_.back());
            idle_.pop_back();
            return helper;
        }
    }
    return start();
}

void HeifHelpers::giveBack(std::unique_ptr<HeifHelper> helper)
{
    {
        std::lock_guard lock(mutex_);
        if (int(idle_.size()) < keptIdle_)
            idle_.push_back(std::move(helper));
    }
    // One more than are kept is ended here, outside the lock.
}

std::unique_ptr<HeifHelper> HeifHelpers::start()
{
    const QByteArray executable = QFile::encodeName(options_.executable);
    if (executable.isEmpty())
        return nullptr;
    int ends[2];
    // Close-on-exec keeps both ends out of other programs; the child's copy at descriptor 3 comes
    // from dup2, which does not carry that flag.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Whatever a library prints stays out of the program's own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    // Every other inherited descriptor above 3 is closed in the helper.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // The helper starts with no blocked signals and with SIGPIPE at its default, whatever the
    // loader had set.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* arguments[] = {const_cast<char*>(executable.constData()), nullptr};
    pid_t pid = 0;
    const int failed =
        ::posix_spawn(&pid, executable.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return nullptr;
    }
    return std::make_unique<HelperProcess>(pid, ends[0]);
}

bool HeifHelperChannel::stillWanted()
{
    if (cancelled_ && cancelled_->load())
        failure_ = Failure::Cancelled;
    else if (deadline_.hasExpired())
        failure_ = Failure::Overdue;
    return failure_ == Failure::None;
}

bool HeifHelperChannel::waitFor(short events)
{
    // In short steps, to see a cancellation soon.
    constexpr int kStepMs = 20;
    for (;;) {
        if (!stillWanted())
            return false;
        pollfd ready{socket_, events, 0};
        // With 7 ms left the poll waits 7 ms; once the deadline has passed the step is 0, and the
        // next stillWanted reports Overdue.
        const int step = int(std::min<qint64>(deadline_.remainingTime(), kStepMs));
        const int result = ::poll(&ready, 1, std::max(step, 0));
        if (result < 0 && errno != EINTR) {
            failure_ = Failure::Closed;
            return false;
        }
        // A timeout or EINTR loops back, so cancellation is rechecked at least every 20 ms.
        if (result > 0)
            return true;
    }
}

template <typename Step> bool HeifHelperChannel::whole(qint64 size, short events, Step step)
{
    for (qint64 done = 0; done < size;) {
        if (!stillWanted())
            return false;
        const ssize_t moved = step(done, size - done);
        // EAGAIN waits for readiness and then retries the step; a recv of 0 bytes (the helper
        // closed) or any other error ends as Closed.
        if (moved < 0 && errno == EAGAIN && !waitFor(events))
            return false;
        if (moved < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (moved <= 0) {
            failure_ = Failure::Closed;
            return false;
        }
        done += moved;
    }
    return true;
}

bool HeifHelperChannel::write(const void* from, qint64 size)
{
    const auto* at = static_cast<const char*>(from);
    return whole(size, POLLOUT, [&](qint64 done, qint64 left) {
        // MSG_NOSIGNAL turns a write to an ended helper into an EPIPE error, counted as Closed,
        // instead of a SIGPIPE in the loader.
        return ::send(socket_, at + done, size_t(left), MSG_NOSIGNAL | MSG_DONTWAIT);
    });
}

bool HeifHelperChannel::read(void* into, qint64 size)
{
    auto* at = static_cast<char*>(into);
    return whole(size, POLLIN, [&](qint64 done, qint64 left) {
        return ::recv(socket_, at + done, size_t(left), MSG_DONTWAIT);
    });
}

} // namespace tavro
