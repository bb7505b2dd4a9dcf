#include "image_file_loader.h"

#include "codecs/heif_picture_file.h"
#include "codecs/metafile_loader.h"
#include "codecs/raster_picture_file.h"
#include "services/regular_file.h"
#include "services/services.h"
#include "services/worker_pool.h"

#include <QFile>
#include <QThread>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

namespace tavro {

struct ImageFileLoader::Job
{
    enum class State
    {
        Queued,
        Running,
        Done,
        Dropped
    };
    State state = State::Queued;
    // Set when nobody waits for the result any more: a HEIF decode kills its helper.
    std::atomic<bool> cancelled{false};
    std::optional<PictureLoadResult> result;
};

struct ImageFileLoader::Prefetches
{
    using Key = std::tuple<QString, int, int>;
    std::mutex mutex;
    std::condition_variable finished;
    std::map<Key, std::shared_ptr<Job>> jobs;
};

namespace {

// Sizes that ask for nothing all mean the natural size, so they share one key.
QSize normalizedDisplaySize(QSize size)
{
    return QSize(qMax(size.width(), 0), qMax(size.height(), 0));
}

enum class Purpose
{
    Display,
    ScaledScreen, // a drawing beyond its natural size
    Print
};

// The file named `absolutePath`, which the system calls `systemPath`.
PictureLoadResult decodeFile(const QString& absolutePath, const QByteArray& systemPath,
                             QSize displaySize, DecodeBudget& budget, HeifHelpers& heif,
                             Purpose purpose = Purpose::Display,
                             const std::atomic<bool>* cancelled = nullptr)
{
    QFile file;
    if (!openRegularFile(file, systemPath))
        return PictureLoadError{absolutePath, load_error::unreadableFile()};
    const QByteArray head = file.read(64);
    const bool metafile = looksLikeMetafile(head);
    const QSize size = normalizedDisplaySize(displaySize);
    if (looksLikeHeif(head))
        return loadHeifPicture(file, absolutePath, size, budget, heif, cancelled);
    if (metafile && purpose == Purpose::Print && !size.isEmpty())
        return playMetafileAt(file, absolutePath, size, budget);
    if (metafile)
        return loadMetafile(file, absolutePath, size, budget,
                            purpose == Purpose::ScaledScreen ? MetafileReach::BeyondNatural
                                                             : MetafileReach::NaturalSize);
    return loadRasterPicture(file, absolutePath, size, budget);
}

// A picture as a tile keeps it: compressed, on the thread that decoded it.
PictureLoadResult asTile(PictureLoadResult result)
{
    if (auto* picture = std::get_if<Picture>(&result))
        *picture = picture->compacted();
    return result;
}

} // namespace

ImageFileLoader::ImageFileLoader(const FileSystem& files, WorkerPool& workers,
                                 HeifHelperOptions heif, qint64 decodesInFlightBytes)
    : files_(files), workers_(workers), prefetches_(std::make_shared<Prefetches>()),
      budget_(std::make_shared<DecodeBudget>(decodesInFlightBytes)),
      // A helper kept for each thread that decodes (the workers and the caller's), within
      // reason: an idle one holds a few megabytes.
      heifHelpers_(std::make_shared<HeifHelpers>(std::move(heif),
                                                 std::min(QThread::idealThreadCount() + 1, 8)))
{
}

ImageFileLoader::~ImageFileLoader()
{
    cancelPrefetch();
}

PictureLoadResult ImageFileLoader::decode(const QString& absolutePath, QSize displaySize) const
{
    return decodeFile(absolutePath, files_.systemPath(absolutePath), displaySize, *budget_,
                      *heifHelpers_);
}

PictureLoadResult ImageFileLoader::decodeForPrint(const QString& absolutePath, QSize size) const
{
    return decodeFile(absolutePath, files_.systemPath(absolutePath), size, *budget_, *heifHelpers_,
                      Purpose::Print);
}

PictureLoadResult ImageFileLoader::decodeForScreen(const QString& absolutePath,
                                                   QSize displaySize) const
{
    return decodeFile(absolutePath, files_.systemPath(absolutePath), displaySize, *budget_,
                      *heifHelpers_, Purpose::ScaledScreen);
}

PictureLoadResult ImageFileLoader::load(const QString& path, QSize displaySize)
{
    const QString absolutePath = files_.absolute(path);
    const QSize size = normalizedDisplaySize(displaySize);
    const Prefetches::Key key{absolutePath, size.width(), size.height()};

    Prefetches& prefetches = *prefetches_;
    std::unique_lock lock(prefetches.mutex);
    const auto found = prefetches.jobs.find(key);
    if (found == prefetches.jobs.end()) {
        lock.unlock();
        return asTile(decodeFile(absolutePath, files_.systemPath(absolutePath), size, *budget_,
                                 *heifHelpers_));
    }
    // Taken out of the map so the result is held only by the caller from here on.
    const std::shared_ptr<Job> job = found->second;
    prefetches.jobs.erase(found);
    if (job->state == Job::State::Queued) {
        job->state = Job::State::Dropped; // not started: quicker to decode it here
        lock.unlock();
        return asTile(decodeFile(absolutePath, files_.systemPath(absolutePath), size, *budget_,
                                 *heifHelpers_));
    }
    prefetches.finished.wait(lock, [&] { return job->state == Job::State::Done; });
    return std::move(*job->result);
}

void ImageFileLoader::prefetch(const QStringList& paths, QSize displaySize)
{
    const QSize size = normalizedDisplaySize(displaySize);
    std::lock_guard lock(prefetches_->mutex);
    for (const QString& path : paths) {
        const QString absolutePath = files_.absolute(path);
        const Prefetches::Key key{absolutePath, size.width(), size.height()};
        if (prefetches_->jobs.count(key))
            continue;
        auto job = std::make_shared<Job>();
        prefetches_->jobs.emplace(key, job);
        const QByteArray systemPath = files_.systemPath(absolutePath);
        workers_.start([prefetches = prefetches_, budget = budget_, heif = heifHelpers_, job,
                        absolutePath, systemPath, size] {
            {
                std::lock_guard lock(prefetches->mutex);
                if (job->state != Job::State::Queued)
                    return;
                job->state = Job::State::Running;
            }
            PictureLoadResult result = asTile(decodeFile(absolutePath, systemPath, size, *budget,
                                                         *heif, Purpose::Display, &job->cancelled));
            {
                std::lock_guard lock(prefetches->mutex);
                job->result = std::move(result);
                job->state = Job::State::Done;
            }
            prefetches->finished.notify_all();
        });
    }
}

void ImageFileLoader::cancelPrefetch()
{
    std::lock_guard lock(prefetches_->mutex);
    for (auto& [key, job] : prefetches_->jobs) {
        if (job->state == Job::State::Queued)
            job->state = Job::State::Dropped; // its work returns at once when it starts
        else
            job->cancelled = true;
    }
    // Running jobs end as soon as they can; a load already waiting on one holds it.
    prefetches_->jobs.clear();
}

} // namespace tavro
