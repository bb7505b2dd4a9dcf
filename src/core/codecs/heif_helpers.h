#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace tavro {

// Where HEIF files are decoded: the helper executable (tavro-heif), and how long one
// file's decode may take before its helper is killed.
struct HeifHelperOptions
{
    QString executable;
    std::chrono::milliseconds timeLimit{30'000};

    // The helper beside the running program, as it is built and installed.
    static HeifHelperOptions besideProgram();
};

// One helper at work: the loader's end of its socket. Destroying it ends the helper.
class HeifHelper
{
public:
    virtual ~HeifHelper() = default;
    virtual int socket() const = 0;
    // Ends it at once (a killed process), for a decode overdue or no longer wanted.
    virtual void kill() = 0;
    // After its socket closed on the loader: whether it ended for passing its memory cap
    // (waits for its end, at most until `deadline`, then kills it).
    virtual bool endedOverCap(QDeadlineTimer deadline) = 0;
};

// The helpers of a loader: each decode takes one, idle or newly started, and gives it
// back after a whole answer; a helper that failed, overran or was cancelled is ended
// instead. Up to `keptIdle` wait idle between decodes, since starting one (libheif and
// its decoders loaded) costs more than decoding a tile from a photo's thumbnail.
class HeifHelpers
{
public:
    explicit HeifHelpers(HeifHelperOptions options, int keptIdle = 2);
    virtual ~HeifHelpers();

    HeifHelpers(const HeifHelpers&) = delete;
    HeifHelpers& operator=(const HeifHelpers&) = delete;

    const HeifHelperOptions& options() const { return options_; }

    // Null when no helper can be started. `fresh`: never one that waited idle.
    std::unique_ptr<HeifHelper> take(bool fresh = false);
    void giveBack(std::unique_ptr<HeifHelper> helper);

protected:
    // A new helper; the fuzz target runs the helper's service in a thread instead.
    virtual std::unique_ptr<HeifHelper> start();

private:
    const HeifHelperOptions options_;
    const int keptIdle_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<HeifHelper>> idle_;
};

// The loader's side of a conversation with a helper: whole reads and writes, each within
// the decode's deadline and given up as soon as the decode is cancelled.
class HeifHelperChannel
{
public:
    enum class Failure
    {
        None,
        Closed, // the helper ended or broke off
        Overdue,
        Cancelled
    };

    HeifHelperChannel(int socket, QDeadlineTimer deadline, const std::atomic<bool>* cancelled)
        : socket_(socket), deadline_(deadline), cancelled_(cancelled)
    {
    }

    bool write(const void* from, qint64 size);
    bool read(void* into, qint64 size);
    template <typename T> bool write(const T& value) { return write(&value, sizeof value); }
    template <typename T> bool read(T& value) { return read(&value, sizeof value); }

    Failure failure() const { return failure_; }
    QDeadlineTimer deadline() const { return deadline_; }

private:
    // False (with the failure) once the decode is cancelled or overdue.
    bool stillWanted();
    // Waits until the socket is ready for `events`; false (with the failure) otherwise.
    bool waitFor(short events);
    // Moves `size` bytes by `step(done, left)`, a send or receive that does not block,
    // waiting for `events` whenever the socket is not ready.
    template <typename Step> bool whole(qint64 size, short events, Step step);

    int socket_;
    QDeadlineTimer deadline_;
    const std::atomic<bool>* cancelled_;
    Failure failure_ = Failure::None;
};

} // namespace tavro
