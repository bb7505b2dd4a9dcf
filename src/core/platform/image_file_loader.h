#pragma once

#include "decode_budget.h"
#include "picture_loader.h"

#include <QThreadPool>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace tavro {

// The picture loader that reads files: JPEG, BMP, ICO and GIF through Qt's readers,
// metafiles through the metafile loader. Pictures keep their absolute file path as
// their source. Prefetched results wait in memory until loaded or cancelled.
class ImageFileLoader final : public PictureLoader
{
public:
    explicit ImageFileLoader(qint64 decodesInFlightBytes = kDecodesInFlightBytes);
    ~ImageFileLoader() override;

    PictureLoadResult load(const QString& path, QSize displaySize = QSize()) override;
    void prefetch(const QStringList& paths, QSize displaySize) override;
    void cancelPrefetch() override;

    // Decodes running on any thread at once, this loader's and those its pictures run
    // later, share this budget.
    const DecodeBudget& budget() const { return *budget_; }

private:
    // One file decoded on the calling thread, with no prefetching involved.
    PictureLoadResult loadFile(const QString& path, QSize displaySize);
    struct Job;
    using JobKey = std::tuple<QString, int, int>;

    void run(const std::shared_ptr<Job>& job, const QString& path, QSize displaySize);

    std::mutex mutex_;
    std::condition_variable jobFinished_;
    std::map<JobKey, std::shared_ptr<Job>> jobs_;
    std::shared_ptr<DecodeBudget> budget_;
    QThreadPool pool_;
};

} // namespace tavro
