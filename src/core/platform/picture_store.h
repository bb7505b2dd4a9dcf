#pragma once

#include "picture.h"
#include "picture_loader.h"

#include <QDateTime>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tavro {

class BackgroundWork;
class FileSystem;
class ScreenMetrics;

enum class RenditionPriority
{
    Prefetch = 0, // wanted soon: the viewer's neighbours, the next slide
    Now = 1,      // wanted on screen
};

// What a request hands back once it is settled: the rendition, or why there is none.
struct Rendition
{
    QString source;
    QImage image;        // null when the file could not be decoded at this size
    QString error;       // then the reason, worded as the loader words it
    qint64 waitedMs = 0; // from the first request of it until it was ready
};

// Larger renditions of pictures decoded from files: screen size for the viewer, full
// resolution for exports and the clipboard. Requests are decoded off the user-interface
// thread and settled on it; what is held is bounded by cost and the least recently used
// goes first. A rendition that cannot be decoded is remembered as such until its file
// changes, so that nothing is decoded again on every paint.
//
// Pictures held in memory need no rendition: their own image is the whole picture.
class PictureStore
{
public:
    struct Limits
    {
        // Renditions no larger than the screen, by their pixels together: this many
        // screens' worth.
        int screenRenditions = 3;
        // Renditions larger than the screen (full resolution), by number.
        int largeRenditions = 1;
    };
    using Ready = std::function<void(const Rendition&)>;

    PictureStore(PictureLoader& loader, BackgroundWork& background, const FileSystem& files,
                 const ScreenMetrics& screen, Limits limits);
    PictureStore(PictureLoader& loader, BackgroundWork& background, const FileSystem& files,
                 const ScreenMetrics& screen)
        : PictureStore(loader, background, files, screen, Limits{})
    {
    }
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // For painters: the best image there is now to draw `picture` at `drawnSize` pixels
    // (a held rendition, else the picture's own image), asking for a better one when it
    // falls short. Never decodes.
    QImage drawable(const Picture& picture, QSize drawnSize);

    // Whether a rendition covering `drawnSize` (null: the natural size) can be drawn now
    // without decoding.
    bool isReady(const Picture& picture, QSize drawnSize) const;

    // Asks for a rendition covering `drawnSize` (null: the natural size). `ready` runs on
    // the user-interface thread once it is held or has failed, never inside this call;
    // asking again for what is on its way only adds to those waiting.
    void request(const Picture& picture, QSize drawnSize, RenditionPriority priority,
                 Ready ready = {});

    // The full-resolution image now, decoded on the calling thread when it is not held:
    // for commands that cannot go on without it. A picture that cannot be decoded gives
    // the error, never a smaller image.
    std::variant<QImage, PictureLoadError> fullResolution(const Picture& picture);

    // Prefetches that have not started yet are dropped.
    void cancelPrefetches();
    // Drops what is held or on its way for every source that `inUse` no longer wants.
    void dropUnused(const std::function<bool(const QString& source)>& inUse);
    void forget(const QString& source);

    // Told of each rendition that arrives, so that the views showing it repaint.
    void setArrivalListener(std::function<void(const QString& source)> listener)
    {
        arrival_ = std::move(listener);
    }

    struct Held
    {
        QString source;
        QSize size;
    };
    // What is held, the least recently used first.
    std::vector<Held> held() const;
    qint64 heldPixels() const;
    int pendingRequests() const { return static_cast<int>(pending_.size()); }

private:
    struct Entry
    {
        QString source;
        QImage image;
    };
    struct FileStamp
    {
        std::optional<qint64> bytes;
        std::optional<QDateTime> modified;
        bool operator==(const FileStamp&) const = default;
    };
    struct Failure
    {
        QString reason;
        FileStamp stamp;
    };
    struct Pending;
    using FailureKey = std::pair<QString, bool>; // source, full resolution

    QSize neededSize(const Picture& picture, QSize drawnSize) const;
    std::list<Entry>::iterator findCovering(const QString& source, QSize needed);
    std::list<Entry>::const_iterator findCovering(const QString& source, QSize needed) const;
    FileStamp stampOf(const QString& source) const;
    const Failure* rememberedFailure(const QString& source, bool full);
    void start(const std::shared_ptr<Pending>& pending);
    void settle(const std::shared_ptr<Pending>& pending);
    void settleLater(Ready ready, Rendition rendition);
    void keep(const QString& source, const QImage& image);
    bool isLarge(QSize size) const;

    PictureLoader& loader_;
    BackgroundWork& background_;
    const FileSystem& files_;
    const ScreenMetrics& screen_;
    Limits limits_;
    std::list<Entry> entries_; // least recently used first
    std::list<std::shared_ptr<Pending>> pending_;
    std::map<FailureKey, Failure> failures_;
    std::function<void(const QString&)> arrival_;
    // Work settling after the store is gone finds this expired.
    std::shared_ptr<PictureStore*> self_;
};

} // namespace tavro
