#pragma once

#include "base/picture.h"
#include "codecs/picture_loader.h"
#include "pictures/sharper_tiles.h"
#include "pictures/tile_cache.h"
#include "pictures/tile_decode.h"

#include <QDateTime>

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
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

// Larger renditions of pictures decoded from files (and of pictures that render
// themselves): screen size for the viewer, full resolution for exports and the
// clipboard. Requests are decoded off the user-interface thread and settled on it; what
// is held is bounded by bytes, and by number as a second guard, and the least recently
// used goes first. A rendition that cannot be decoded is remembered as such, with its
// file's size and time, so that nothing is decoded again on every paint; the file is
// looked at again only when a command or the user asks for the picture. Renditions are
// kept under the picture's rendition key: the tiles of one file share them.
//
// Pictures held whole in memory need no rendition: their own image is the whole
// picture. Everything but `fullResolution` runs on the user-interface thread.
//
// A tile keeps its own image compressed: the store keeps the decoded images of those
// drawn lately (bounded by bytes, the least recently used first) and decodes the others
// on the workers when a painter wants them, which it then tells like an arrival.
//
// A drawing (a metafile, the colour chart) is made afresh at the size a painter asks for,
// beyond its natural size too (on a scaled screen), within the screen's budget: one that
// cannot be made that large is drawn from the natural-size rendition, as on a plain
// screen.

class PictureStore
{
public:
    struct Limits
    {
        // The bytes all held renditions may take together: four screen-size renditions
        // (6 MB each on a 1920 x 1080 screen) and two 24-megapixel photos at full
        // resolution. A rendition wanted on screen is kept even when it alone is larger.
        qint64 heldBytes = qint64(192) << 20;
        // Renditions that fit within the screen's longer side both ways (what the viewer
        // draws: the picture shown, its two neighbours, the next slide).
        int screenRenditions = 4;
        // Larger renditions (full resolution): the picture shown at its natural size and
        // the next one.
        int largeRenditions = 2;
        // The decoded tile pictures: several screens of tiles (a 320 x 240 tile takes
        // 300 KB at 32 bits a pixel), so that scrolling back finds them.
        qint64 tileBytes = qint64(64) << 20;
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
    // falls short. Never decodes but for a tile's own image at `TileDecode::Now`; at
    // `Later` a tile not decoded yet draws nothing until it arrives.
    QImage drawable(const Picture& picture, QSize drawnSize, TileDecode decode = TileDecode::Later);
    // Decodes a tile's own image ahead on the workers, for a tile about to be shown.
    void prepareTile(const Picture& picture);
    // Decodes the own images of these tiles that are not held, side by side on a few
    // threads, and keeps them: for a capture about to draw them all. Any thread.
    void decodeTilesNow(const std::vector<Picture>& pictures);
    // Whether the tile's own image is held decoded.
    bool holdsTile(const Picture& picture) const;
    qint64 heldTileBytes() const { return tiles_.bytes(); }
    // How many bytes the decoded tiles may take from now on (the least recently drawn
    // go at once): a smaller screen's worth, or a test's few tiles.
    void setTileBytes(qint64 bytes) { tiles_.setLimit(bytes); }
    int pendingTiles() const { return static_cast<int>(decodingTiles_.size()); }

    // Whether a rendition covering `drawnSize` (null: the natural size) can be drawn now
    // without decoding.
    bool isReady(const Picture& picture, QSize drawnSize) const;

    // Why the rendition a request of `drawnSize` would decode cannot be had, when a
    // decode of it failed and the file has not changed since; nothing while it may work.
    // Looks at the file again.
    std::optional<QString> knownFailure(const Picture& picture, QSize drawnSize);

    // Asks for a rendition covering `drawnSize` (null: the natural size). `ready` runs on
    // the user-interface thread once it is held or has failed, never inside this call;
    // asking again for what is on its way only adds to those waiting. A picture that
    // failed before is tried again when its file has changed since.
    void request(const Picture& picture, QSize drawnSize, RenditionPriority priority,
                 Ready ready = {});

    // The full-resolution image now, decoded on the calling thread when it is not held
    // (and then not kept): for commands that cannot go on without it, from any thread (a
    // slow step with progress). A picture that cannot be decoded gives the error, never a
    // smaller image.
    std::variant<QImage, PictureLoadError> fullResolution(const Picture& picture);
    // The same at the size covering `drawnSize` (null: the natural size). For a print, a
    // metafile is played at `drawnSize` itself, beyond its natural size too.
    enum class Use
    {
        Command,
        Print
    };
    std::variant<QImage, PictureLoadError> renditionNow(const Picture& picture, QSize drawnSize,
                                                        Use use = Use::Command);

    // How many of the screen's pixels one of the windows' takes: renditions for the
    // screen are that much larger (`Limits` counts them by the screen's own pixels).
    void setDevicePixelRatio(double ratio) { devicePixelRatio_ = ratio; }

    // A tile's picture and the screen pixels it is drawn at.
    struct TileNeed
    {
        Picture picture;
        QSize wanted;
    };
    // The screen's pixels changed (its scaling rose, or tiles decoded for another screen
    // came): the tiles whose own picture falls short of `wanted` are decoded again from
    // their files, in this order, a few at a time on the workers after what the screen
    // waits for, and drawn in its place from then on (`SharperTiles`); each arrival is
    // told like a rendition's. Until then a tile draws its own picture; one whose file is
    // gone or no longer decodes keeps it. A tile whose own picture serves again (the
    // scaling fell back) draws it again. A later call replaces what has not started.
    void sharpenTiles(const std::vector<TileNeed>& tiles);
    int pendingSharpening() const
    {
        return static_cast<int>(sharpening_.queue.size()) + sharpening_.running;
    }
    const SharperTiles& sharperTiles() const { return sharper_; }

    // Prefetches that have not started yet are dropped.
    void cancelPrefetches();
    // Off: requests at prefetch priority are ignored (to measure steps without them).
    void setPrefetching(bool on) { prefetching_ = on; }
    bool isPrefetching() const { return prefetching_; }
    // Drops what is held or on its way for every rendition key that `inUse` no longer
    // wants.
    void dropUnused(const std::function<bool(const RenditionKey& key)>& inUse);
    void forget(const RenditionKey& key);

    // Told of each rendition that arrives, by the rendition key of the pictures it serves,
    // so that the views showing one of them repaint.
    using ArrivalListener = std::function<void(const RenditionKey& key)>;
    void setArrivalListener(ArrivalListener listener) { arrival_ = std::move(listener); }

    struct Held
    {
        QString source;
        QSize size;
    };
    // What is held, the least recently used first.
    std::vector<Held> held() const;
    qint64 heldPixels() const;
    qint64 heldBytes() const;
    int pendingRequests() const { return static_cast<int>(pending_.size()); }

private:
    struct Entry
    {
        RenditionKey key;
        QString source;
        QImage image;
        // When it was last wanted on screen (`wants_`): drawn by a painter, or asked for at
        // `Now`. 0 for one only decoded ahead.
        quint64 wantedAt = 0;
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
    // The sizes a rendition is made at, whose failures are remembered apart: one at full
    // resolution says nothing of the screen's, and a drawing too large to be made beyond
    // its natural size is still drawn at that size.
    enum class Extent
    {
        Screen,
        Full,
        BeyondNatural,
    };
    using FailureKey = std::pair<RenditionKey, Extent>;
    // Whether a remembered failure is checked against the file first: when the picture is
    // asked for, not when a painter draws it.
    enum class Recheck
    {
        No,
        Yes
    };

    static bool needsRenditions(const Picture& picture);
    // The image to draw of a tile picture `own` shown as `shown` (its sharper picture, or
    // itself): while the sharper one is not decoded yet, the one it replaces if that is.
    QImage tileImage(const Picture& own, const Picture& shown, TileDecode decode);
    // The picture's own image, decoded from its compressed bytes when it is a tile's
    // (then kept among the tiles; at `Later` asked of the workers, null meanwhile).
    QImage ownImage(const Picture& picture, TileDecode decode);
    // A tile wanted `Now` is drawn when it comes; one decoded ahead is kept quietly, and
    // only while there is room beside the tiles drawn.
    struct TileJob;
    void decodeTile(const Picture& picture, RenditionPriority priority);
    void startTileJob(const Picture& picture, const std::shared_ptr<TileJob>& job,
                      RenditionPriority priority);
    static PictureLoadResult renderNow(PictureLoader& loader, const Picture& picture, QSize size);
    // The rendition that serves `drawnSize`: at most the natural size, but for a drawing
    // on screen (`BeyondNatural`) that was not found too large for it before.
    QSize neededSize(const Picture& picture, QSize drawnSize,
                     Extent reach = Extent::BeyondNatural) const;
    Extent extentOf(const Picture& picture, QSize needed) const;
    // Under the lock: the smallest held rendition of `key` that serves `needed` (exactly
    // when `exact`, else also a pixel short); end() when there is none.
    std::list<Entry>::const_iterator findServing(const RenditionKey& key, QSize needed,
                                                 bool exact = false) const;
    // Under the lock: the same, now the most recently used; null when there is none.
    Entry* takeServing(const RenditionKey& key, QSize needed, bool exact = false);
    FileStamp stampOf(const Picture& picture) const;
    // Under the lock.
    std::optional<QString> rememberedFailure(const Picture& picture, Extent extent,
                                             Recheck recheck);
    void ask(const Picture& picture, QSize drawnSize, RenditionPriority priority, Ready ready,
             Recheck recheck);
    void start(const std::shared_ptr<Pending>& pending);
    void settle(const std::shared_ptr<Pending>& pending);
    void settleLater(Ready ready, Rendition rendition);
    // Under the lock. Whether the rendition is now held: one merely decoded ahead is
    // not, when it would push out the rendition last wanted on screen.
    bool keep(const RenditionKey& key, const QString& source, const QImage& image,
              RenditionPriority priority);
    bool isLarge(QSize size) const;
    // Whether a rendition of `size` is of a kind that may be drawn for `needed`.
    bool ofNeededKind(QSize size, QSize needed) const;
    struct SharpenJob;
    void startSharpening();

    PictureLoader& loader_;
    BackgroundWork& background_;
    const FileSystem& files_;
    const ScreenMetrics& screen_;
    Limits limits_;
    // What is held and what failed: read and written from any thread by
    // `fullResolution`, hence the lock. Requests on their way are the interface thread's.
    mutable std::mutex mutex_;
    std::list<Entry> entries_; // least recently used first
    std::map<FailureKey, Failure> failures_;
    std::list<std::shared_ptr<Pending>> pending_;
    ArrivalListener arrival_;
    quint64 wants_ = 0; // the times a rendition was wanted on screen so far
    bool prefetching_ = true;
    double devicePixelRatio_ = 1;
    TileCache tiles_;
    std::map<quint64, std::shared_ptr<TileJob>> decodingTiles_; // by picture serial
    SharperTiles sharper_;
    struct Sharpening
    {
        std::list<std::shared_ptr<SharpenJob>> queue;
        int running = 0;
        // A later call's jobs are of a new round; the workers skip those of an older one.
        std::shared_ptr<std::atomic<quint64>> round = std::make_shared<std::atomic<quint64>>(0);
    } sharpening_;
    // Work settling after the store is gone finds this expired.
    std::shared_ptr<PictureStore*> self_;
};

} // namespace tavro
