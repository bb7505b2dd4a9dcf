/*
 * Decodes picture files on the calling thread, or ahead on a thread pool, and lets a later `load`
 * take over a prefetched decode. `prefetch` queues one `Job` per absolute path and normalized
 * size. `load` removes the matching job and decodes the file itself if the job has not started;
 * otherwise it waits on the condition variable for the worker's result. Job states and the map
 * change only under the mutex, and decoding runs outside it.
 */
#include "image_file_loader.h"

#include "metafile_loader.h"
#include "raster_picture_file.h"
#include "regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <optional>

namespace tavro {

struct ImageFileLoader::Job
{
    // Queued, then Running and Done on a worker; Dropped when `load` or `cancelPrefetch` takes a
    // queued job away, so the worker skips it.
    enum class State
    {
        Queued,
        Running,
        Done,
        Dropped
    };
    State state = State::Queued;
    std::optional<PictureLoadResult> result;
};

namespace {

// Sizes that ask for nothing all mean the natural size, so they share one key.
QSize normalizedDisplaySize(QSize size)
{
    // Negative sides become 0, so QSize() (-1 x -1) and 0 x 0 key the same job.
    return QSize(qMax(size.width(), 0), qMax(size.height(), 0));
}

} // namespace

ImageFileLoader::ImageFileLoader(qint64 decodesInFlightBytes)
    : budget_(std::make_shared<DecodeBudget>(decodesInFlightBytes))
{
    pool_.setMaxThreadCount(QThread::idealThreadCount());
}

ImageFileLoader::~ImageFileLoader()
{
    // Queued work is dropped first, so waitForDone waits only for decodes already running.
    cancelPrefetch();
    pool_.waitForDone();
}

PictureLoadResult ImageFileLoader::loadFile(const QString& path, QSize displaySize)
{
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    QFile file;
    if (!openRegularFile(file, absolutePath))
        return PictureLoadError{absolutePath, load_error::unreadableFile()};
    // Only the first six bytes are read, to choose between the metafile and the raster decoder.
    const bool metafile = looksLikeMetafile(file.read(6));
    file.close();
    const QSize size = normalizedDisplaySize(displaySize);
    return metafile ? loadMetafile(absolutePath, size, budget_)
                    : loadRasterPicture(absolutePath, size, budget_);
}

PictureLoadResult ImageFileLoader::load(const QString& path, QSize displaySize)
{
    const QSize size = normalizedDisplaySize(displaySize);
    const JobKey key{QFileInfo(path).absoluteFilePath(), size.width(), size.height()};

    std::unique_lock lock(mutex_);
    const auto found = jobs_.find(key);
    if (found == jobs_.end()) {
        lock.unlock();
        return loadFile(path, size);
    }
    // Taken out of the map so the result is held only by the caller from here on.
    const std::shared_ptr<Job> job = found->second;
    jobs_.erase(found);
    if (job->state == Job::State::Queued) {
        job->state = Job::State::Dropped; // not started: quicker to decode it here
        lock.unlock();
        return loadFile(path, size);
    }
    // A running job is waited for rather than decoded twice, and waiting releases the lock.
    jobFinished_.wait(lock, [&] { return job->state == Job::State::Done; });
    return std::move(*job->result);
}

void ImageFileLoader::prefetch(const QStringList& paths, QSize displaySize)
{
    const QSize size = normalizedDisplaySize(displaySize);
    std::lock_guard lock(mutex_);
    for (const QString& path : paths) {
        const QString absolutePath = QFileInfo(path).absoluteFilePath();
        const JobKey key{absolutePath, size.width(), size.height()};
        // A job already held for this path and size, in any state, is not started again.
        if (jobs_.count(key))
            continue;
        auto job = std::make_shared<Job>();
        jobs_.emplace(key, job);
        pool_.start([this, job, absolutePath, size] { run(job, absolutePath, size); });
    }
}

void ImageFileLoader::run(const std::shared_ptr<Job>& job, const QString& path, QSize displaySize)
{
    {
        std::lock_guard lock(mutex_);
        if (job->state != Job::State::Queued)
            return;
        job->state = Job::State::Running;
    }
    PictureLoadResult result = loadFile(path, displaySize);
    {
        std::lock_guard lock(mutex_);
        job->result = std::move(result);
        job->state = Job::State::Done;
    }
    // Every waiting load is woken, and each one checks its own job's state.
    jobFinished_.notify_all();
}

void ImageFileLoader::cancelPrefetch()
{
    {
        std::lock_guard lock(mutex_);
        for (auto& [key, job] : jobs_) {
            if (job->state == Job::State::Queued)
                job->state = Job::State::Dropped;
        }
        // Running jobs finish on their own; a load already waiting on one holds it.
        jobs_.clear();
    }
    // clear() removes the runnables not started yet, whose jobs are already Dropped.
    pool_.clear();
}

} // namespace tavro
