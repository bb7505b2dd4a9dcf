#pragma once

#include "picture_loader.h"

#include <memory>

namespace tavro {

class FileSystem;
class WorkerPool;

// The picture loader that reads files: JPEG, BMP, ICO and GIF through Qt's readers,
// metafiles through the metafile loader. Relative paths are taken against the file
// system service's working directory; pictures keep the absolute path as their source.
// Prefetched results wait in memory until loaded or cancelled.
class ImageFileLoader final : public PictureLoader
{
public:
    ImageFileLoader(const FileSystem& files, WorkerPool& workers);
    ~ImageFileLoader() override;

    PictureLoadResult load(const QString& path, QSize displaySize = QSize()) override;
    PictureLoadResult decode(const QString& absolutePath, QSize displaySize) const override;
    void prefetch(const QStringList& paths, QSize displaySize) override;
    void cancelPrefetch() override;

private:
    struct Job;
    struct Prefetches; // shared with the queued work, which may outlive the loader

    const FileSystem& files_;
    WorkerPool& workers_;
    std::shared_ptr<Prefetches> prefetches_;
};

} // namespace tavro
