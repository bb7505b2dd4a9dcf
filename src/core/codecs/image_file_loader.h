#pragma once

#include "codecs/cost/decode_budget.h"
#include "codecs/heif_helpers.h"
#include "codecs/picture_loader.h"

#include <memory>

namespace tavro {

class FileSystem;
class WorkerPool;

// The picture loader that reads files: JPEG, BMP, ICO, GIF, PNG, WebP and TIFF through
// Qt's readers, HEIC, HEIF and AVIF through libheif in helper processes started from
// `heif`, metafiles through the metafile loader. Relative paths are taken against the file
// system service's working directory; pictures keep the absolute path as their source.
// Prefetched results wait in memory until loaded or cancelled.
class ImageFileLoader final : public PictureLoader
{
public:
    ImageFileLoader(const FileSystem& files, WorkerPool& workers, HeifHelperOptions heif,
                    qint64 decodesInFlightBytes = kDecodesInFlightBytes);
    ~ImageFileLoader() override;

    PictureLoadResult load(const QString& path, QSize displaySize = QSize()) override;
    PictureLoadResult decode(const QString& absolutePath, QSize displaySize) const override;
    PictureLoadResult decodeForPrint(const QString& absolutePath, QSize size) const override;
    PictureLoadResult decodeForScreen(const QString& absolutePath,
                                      QSize displaySize) const override;
    void prefetch(const QStringList& paths, QSize displaySize) override;
    void cancelPrefetch() override;
    DecodeBudget* decodeBudget() const override { return budget_.get(); }

    // Every decode this loader runs, on whatever thread, shares this budget.
    const DecodeBudget& budget() const { return *budget_; }

private:
    struct Job;
    struct Prefetches; // shared with the queued work, which may outlive the loader

    const FileSystem& files_;
    WorkerPool& workers_;
    std::shared_ptr<Prefetches> prefetches_;
    std::shared_ptr<DecodeBudget> budget_;     // shared with the queued work too
    std::shared_ptr<HeifHelpers> heifHelpers_; // and so are these
};

} // namespace tavro
