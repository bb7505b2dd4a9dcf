#include "picture_store.h"

#include "base/checked_math.h"
#include "base/side_by_side.h"
#include "codecs/cost/decode_budget.h"
#include "services/services.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <set>
#include <utility>

namespace tavro {
namespace {

// A rendition a pixel short of what is needed still serves: drawn a pixel larger it looks
// the same, while another decode would cost a whole one. The pixel size of one box moves
// by a pixel with where its edges round, so that without this a picture moved by the user
// would be decoded again.
bool serves(QSize size, QSize needed)
{
    return size.width() >= needed.width() - 1 && size.height() >= needed.height() - 1;
}

// A tile's decoded picture as the cache keeps it: in the screen's own layout (32 bits a
// pixel), so that painting it is a plain copy rather than a conversion on every paint.
QImage inTileLayout(const QImage& image)
{
    return image.format() == QImage::Format_RGB888 ? image.convertToFormat(QImage::Format_RGB32)
                                                   : image;
}

QImage decodedTile(const Picture& picture)
{
    return inTileLayout(picture.image());
}

// Sharper tile pictures decoded at once: enough to keep a few workers busy, few enough
// that what the screen waits for is never queued behind a sheet's worth of them.
constexpr int SharpeningAtOnce = 4;

} // namespace

// A tile picture's decode on its way. It may run twice when it was wanted on screen
// after it was asked for ahead; only the first run decodes.
struct PictureStore::TileJob
{
    std::atomic<bool> claimed{false};
    std::atomic<bool> done{false};
    bool wanted = false; // the interface thread's
    QImage image;
};

// One decode on its way, with everyone waiting for it.
struct PictureStore::Pending
{
    Picture picture;
    RenditionKey key;
    QSize size;
    Extent extent = Extent::Screen;
    RenditionPriority priority = RenditionPriority::Prefetch;
    FileStamp stamp;
    std::vector<Ready> waiting;
    QElapsedTimer since;

    // Shared with the work: it may run twice when its priority was raised, and only the
    // first run decodes. A dropped request is never started.
    struct Slot
    {
        std::atomic<bool> claimed{false};
        std::atomic<bool> dropped{false};
        std::atomic<bool> done{false};
        std::optional<PictureLoadResult> result;
    };
    std::shared_ptr<Slot> slot = std::make_shared<Slot>();
};

// A tile picture decoded again for a scaled screen. It holds the tile's picture only
// weakly: a tile gone meanwhile is not decoded.
struct PictureStore::SharpenJob
{
    std::weak_ptr<const void> own;
    quint64 ownSerial = 0;
    QString source;
    QSize naturalSize;
    PictureKind kind = PictureKind::Pixels;
    QSize size;
    quint64 round = 0;
    // Made on the worker: the sharper picture, and its pixels as the tile cache keeps them.
    Picture sharper;
    QImage decoded;
};

PictureStore::PictureStore(PictureLoader& loader, BackgroundWork& background,
                           const FileSystem& files, const ScreenMetrics& screen, Limits limits)
    : loader_(loader), background_(background), files_(files), screen_(screen), limits_(limits),
      tiles_(limits.tileBytes), self_(std::make_shared<PictureStore*>(this))
{
}

PictureStore::~PictureStore()
{
    for (const auto& pending : pending_)
        pending->slot->dropped = true;
}

bool PictureStore::needsRenditions(const Picture& picture)
{
    return !picture.isNull() && (!picture.isFullResolution() || picture.isDrawing()) &&
           (picture.comesFromFile() || picture.rendersItself());
}

PictureLoadResult PictureStore::renderNow(PictureLoader& loader, const Picture& picture, QSize size)
{
    if (picture.comesFromFile()) {
        const QSize natural = picture.naturalSize();
        if (size.width() > natural.width() || size.height() > natural.height())
            return loader.decodeForScreen(picture.source(), size); // a drawing
        return loader.decode(picture.source(), size);
    }
    // A picture rendering itself holds its new image, at most four bytes a pixel, and is
    // bounded like a file decoded at full resolution, in pixels and in bytes, and charged
    // beside the other decodes.
    const QSize target = size.isEmpty() ? picture.naturalSize() : size;
    const qint64 pixels = qint64(target.width()) * target.height();
    const auto bytes = checkedMul(pixels, 4);
    if (!bytes || *bytes > decode_limits::FullBytes || pixels > decode_limits::FullPixels)
        return PictureLoadError{picture.source(), load_error::tooLarge()};
    DecodeBudget::Grant grant;
    if (DecodeBudget* budget = loader.decodeBudget())
        grant = budget->acquire(*bytes);
    const QImage image = picture.render(size);
    if (image.isNull())
        return PictureLoadError{picture.source(), load_error::tooLarge()};
    return Picture::fromImage(image, picture.source());
}

QSize PictureStore::neededSize(const Picture& picture, QSize drawnSize, Extent reach) const
{
    const QSize natural = picture.naturalSize();
    if (drawnSize.width() <= 0 && drawnSize.height() <= 0)
        return natural;
    if (reach == Extent::BeyondNatural && picture.isDrawing()) {
        std::lock_guard lock(mutex_);
        if (!failures_.contains({picture.renditionKey(), Extent::BeyondNatural}))
            return scaledToCover(natural, drawnSize);
    }
    return coveringSize(natural, drawnSize);
}

PictureStore::Extent PictureStore::extentOf(const Picture& picture, QSize needed) const
{
    const QSize natural = picture.naturalSize();
    if (needed == natural)
        return Extent::Full;
    if (needed.width() > natural.width() || needed.height() > natural.height())
        return Extent::BeyondNatural;
    return Extent::Screen;
}

std::list<PictureStore::Entry>::const_iterator
PictureStore::findServing(const RenditionKey& key, QSize needed, bool exact) const
{
    // The smallest, so that a painter scales down as little as it can.
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const QSize size = it->image.size();
        if (it->key != key || !(exact ? covers(size, needed) : serves(size, needed)) ||
            !ofNeededKind(size, needed))
            continue;
        if (best == entries_.end() || qint64(size.width()) * size.height() <
                                          qint64(best->image.width()) * best->image.height())
            best = it;
    }
    return best;
}

PictureStore::Entry* PictureStore::takeServing(const RenditionKey& key, QSize needed, bool exact)
{
    const auto found = findServing(key, needed, exact);
    if (found == entries_.end())
        return nullptr;
    entries_.splice(entries_.end(), entries_, found); // now the most recently used
    return &entries_.back();
}

bool PictureStore::isLarge(QSize size) const
{
    const ScreenGeometry screen = screen_.geometry();
    const double longer = std::max(screen.widthPixels, screen.heightPixels) * devicePixelRatio_;
    return size.width() > longer || size.height() > longer;
}

bool PictureStore::ofNeededKind(QSize size, QSize needed) const
{
    // A whole picture larger than the screen does not serve a screen-size need: scaling
    // it down on every paint would cost more than one decode at that size.
    return isLarge(needed) || !isLarge(size);
}

QImage PictureStore::ownImage(const Picture& picture, TileDecode decode)
{
    if (picture.compact().isNull())
        return picture.image();
    const quint64 serial = picture.serial();
    QImage image = tiles_.find(serial);
    if (!image.isNull())
        return image;
    if (decode == TileDecode::Later) {
        decodeTile(picture, RenditionPriority::Now);
        return image;
    }
    image = decodedTile(picture);
    tiles_.keep(serial, image);
    return image;
}

QImage PictureStore::tileImage(const Picture& own, const Picture& shown, TileDecode decode)
{
    if (shown == own || decode == TileDecode::Now || shown.compact().isNull())
        return ownImage(shown, decode);
    if (QImage image = tiles_.find(shown.serial()); !image.isNull())
        return image;
    decodeTile(shown, RenditionPriority::Now);
    // Meanwhile the picture it replaces, when that is at hand.
    return own.compact().isNull() ? own.image() : tiles_.find(own.serial());
}

void PictureStore::decodeTile(const Picture& picture, RenditionPriority priority)
{
    const quint64 serial = picture.serial();
    if (picture.compact().isNull() || tiles_.holds(serial))
        return;
    const bool wanted = priority == RenditionPriority::Now;
    if (const auto found = decodingTiles_.find(serial); found != decodingTiles_.end()) {
        // Decoded ahead and now wanted on screen: asked again sooner, whichever run
        // starts first decodes.
        if (wanted && !found->second->wanted) {
            found->second->wanted = true;
            startTileJob(picture, found->second, priority);
        }
        return;
    }
    auto job = std::make_shared<TileJob>();
    job->wanted = wanted;
    decodingTiles_.emplace(serial, job);
    startTileJob(picture, job, priority);
}

void PictureStore::startTileJob(const Picture& picture, const std::shared_ptr<TileJob>& job,
                                RenditionPriority priority)
{
    background_.run(
        static_cast<int>(priority),
        [picture, job] {
            if (job->claimed.exchange(true))
                return;
            job->image = decodedTile(picture);
            job->done = true;
        },
        [self = std::weak_ptr<PictureStore*>(self_), picture, job] {
            const auto store = self.lock();
            if (!store || !job->done)
                return;
            PictureStore& owner = **store;
            const auto found = owner.decodingTiles_.find(picture.serial());
            if (found == owner.decodingTiles_.end() || found->second != job)
                return;
            owner.decodingTiles_.erase(found);
            // Bytes that do not decode draw nothing, as if the tile had no picture.
            if (job->image.isNull())
                return;
            owner.tiles_.keep(picture.serial(), job->image,
                              job->wanted ? TileCache::Use::Recently : TileCache::Use::Ahead);
            if (job->wanted && owner.arrival_)
                owner.arrival_(picture.renditionKey());
        });
}

void PictureStore::prepareTile(const Picture& picture)
{
    decodeTile(sharper_.shownFor(picture), RenditionPriority::Prefetch);
}

void PictureStore::decodeTilesNow(const std::vector<Picture>& pictures)
{
    std::vector<Picture> missing;
    for (const Picture& own : pictures) {
        Picture picture = sharper_.shownFor(own);
        if (!picture.compact().isNull() && !tiles_.holds(picture.serial()))
            missing.push_back(std::move(picture));
    }
    // A tile decodes in a millisecond or two: threads only for more than a few.
    runSideBySide(missing.size(), 4,
                  [&](size_t i) { tiles_.keep(missing[i].serial(), decodedTile(missing[i])); });
}

bool PictureStore::holdsTile(const Picture& own) const
{
    const Picture picture = sharper_.shownFor(own);
    return picture.compact().isNull() || tiles_.holds(picture.serial());
}

QImage PictureStore::drawable(const Picture& tilePicture, QSize drawnSize, TileDecode decode)
{
    const Picture picture = sharper_.shownFor(tilePicture);
    if (!needsRenditions(picture))
        return tileImage(tilePicture, picture, decode);
    const QSize needed = neededSize(picture, drawnSize);
    const QSize own = picture.imageSize();
    if (serves(own, needed))
        return tileImage(tilePicture, picture, decode);
    const RenditionKey key = picture.renditionKey();
    QImage best;
    {
        std::lock_guard lock(mutex_);
        if (Entry* held = takeServing(key, needed)) {
            held->wantedAt = ++wants_;
            return held->image;
        }
        // Meanwhile the largest image there is, which the painter scales up.
        qint64 bestPixels = qint64(own.width()) * own.height();
        for (const Entry& entry : entries_) {
            const qint64 pixels = qint64(entry.image.width()) * entry.image.height();
            if (entry.key == key && pixels > bestPixels) {
                best = entry.image;
                bestPixels = pixels;
            }
        }
    }
    // A painter draws often: a failure is not looked into again here.
    ask(picture, drawnSize, RenditionPriority::Now, {}, Recheck::No);
    return best.isNull() ? tileImage(tilePicture, picture, decode) : best;
}

bool PictureStore::isReady(const Picture& tilePicture, QSize drawnSize) const
{
    if (tilePicture.isNull())
        return false;
    const Picture picture = sharper_.shownFor(tilePicture);
    const QSize needed = neededSize(picture, drawnSize);
    if (!needsRenditions(picture) || serves(picture.imageSize(), needed))
        return true;
    std::lock_guard lock(mutex_);
    return findServing(picture.renditionKey(), needed) != entries_.end();
}

std::optional<QString> PictureStore::knownFailure(const Picture& picture, QSize drawnSize)
{
    if (picture.isNull() || isReady(picture, drawnSize))
        return std::nullopt;
    const QSize needed = neededSize(picture, drawnSize);
    std::lock_guard lock(mutex_);
    return rememberedFailure(picture, extentOf(picture, needed), Recheck::Yes);
}

PictureStore::FileStamp PictureStore::stampOf(const Picture& picture) const
{
    if (!picture.comesFromFile())
        return {};
    return {files_.size(picture.source()), files_.lastModified(picture.source())};
}

std::optional<QString> PictureStore::rememberedFailure(const Picture& picture, Extent extent,
                                                       Recheck recheck)
{
    const auto found = failures_.find({picture.renditionKey(), extent});
    if (found == failures_.end())
        return std::nullopt;
    if (recheck == Recheck::No || found->second.stamp == stampOf(picture))
        return found->second.reason;
    failures_.erase(found); // the file changed: worth another try
    return std::nullopt;
}

void PictureStore::settleLater(Ready ready, Rendition rendition)
{
    if (!ready)
        return;
    background_.run(
        static_cast<int>(RenditionPriority::Now), {},
        [ready = std::move(ready), rendition = std::move(rendition)] { ready(rendition); });
}

void PictureStore::request(const Picture& picture, QSize drawnSize, RenditionPriority priority,
                           Ready ready)
{
    ask(picture, drawnSize, priority, std::move(ready), Recheck::Yes);
}

void PictureStore::ask(const Picture& picture, QSize drawnSize, RenditionPriority priority,
                       Ready ready, Recheck recheck)
{
    if (priority == RenditionPriority::Prefetch && !prefetching_)
        return;
    if (picture.isNull()) {
        settleLater(std::move(ready), {QString(), QImage(), load_error::notAPicture(), 0});
        return;
    }
    const QString source = picture.source();
    const RenditionKey key = picture.renditionKey();
    const QSize needed = neededSize(picture, drawnSize);
    if (!needsRenditions(picture) || serves(picture.imageSize(), needed)) {
        settleLater(std::move(ready), {source, ownImage(picture, TileDecode::Now), QString(), 0});
        return;
    }
    const Extent extent = extentOf(picture, needed);
    {
        std::unique_lock lock(mutex_);
        if (Entry* held = takeServing(key, needed)) {
            if (priority == RenditionPriority::Now)
                held->wantedAt = ++wants_;
            Rendition rendition{source, held->image, QString(), 0};
            lock.unlock();
            settleLater(std::move(ready), std::move(rendition));
            return;
        }
        if (const auto failure = rememberedFailure(picture, extent, recheck)) {
            lock.unlock();
            settleLater(std::move(ready), {source, QImage(), *failure, 0});
            return;
        }
    }

    // Something on its way that will cover this: wait for it, sooner if need be.
    for (const auto& pending : pending_) {
        if (pending->key != key || !serves(pending->size, needed) ||
            !ofNeededKind(pending->size, needed))
            continue;
        if (ready)
            pending->waiting.push_back(std::move(ready));
        if (priority > pending->priority) {
            pending->priority = priority;
            start(pending); // runs again sooner; whichever run starts first decodes
        }
        return;
    }

    auto pending = std::make_shared<Pending>();
    pending->picture = picture;
    pending->key = key;
    pending->size = needed;
    pending->extent = extent;
    pending->priority = priority;
    pending->stamp = stampOf(picture);
    pending->since.start();
    if (ready)
        pending->waiting.push_back(std::move(ready));
    // A smaller request of the same picture not started yet is overtaken by this one.
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto& older = *it;
        if (older->key == key && !older->slot->claimed && serves(needed, older->size)) {
            older->slot->dropped = true;
            for (Ready& waiting : older->waiting)
                pending->waiting.push_back(std::move(waiting));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    pending_.push_back(pending);
    start(pending);
}

void PictureStore::start(const std::shared_ptr<Pending>& pending)
{
    auto work = [slot = pending->slot, loader = &loader_, picture = pending->picture,
                 size = pending->size] {
        if (slot->dropped || slot->claimed.exchange(true))
            return;
        slot->result = renderNow(*loader, picture, size);
        slot->done = true;
    };
    auto finished = [self = std::weak_ptr<PictureStore*>(self_),
                     weakPending = std::weak_ptr<Pending>(pending)] {
        const auto store = self.lock();
        const auto settling = weakPending.lock();
        if (store && settling)
            (*store)->settle(settling);
    };
    background_.run(static_cast<int>(pending->priority), std::move(work), std::move(finished));
}

void PictureStore::settle(const std::shared_ptr<Pending>& pending)
{
    // The earlier run of a request whose priority was raised, or one forgotten since.
    if (!pending->slot->done)
        return;
    const auto found = std::find(pending_.begin(), pending_.end(), pending);
    if (found == pending_.end())
        return;
    pending_.erase(found);

    const QString source = pending->picture.source();
    Rendition rendition{source, QImage(), QString(), pending->since.elapsed()};
    const PictureLoadResult& result = *pending->slot->result;
    bool held = false;
    {
        std::lock_guard lock(mutex_);
        if (const auto* made = std::get_if<Picture>(&result); made && !made->isNull()) {
            rendition.image = made->image();
            failures_.erase({pending->key, pending->extent});
            held = keep(pending->key, source, rendition.image, pending->priority);
        } else {
            const auto* error = std::get_if<PictureLoadError>(&result);
            rendition.error = error ? error->reason : load_error::notAPicture();
            failures_[{pending->key, pending->extent}] = Failure{rendition.error, pending->stamp};
        }
    }
    if (pending->extent == Extent::BeyondNatural && rendition.image.isNull()) {
        // Too large or too complex to be drawn beyond its natural size: drawn at that
        // size instead, as on a plain screen, and never passed over as undecodable.
        std::vector<Ready> waiting = std::move(pending->waiting);
        ask(
            pending->picture, pending->size, pending->priority,
            [waiting = std::move(waiting)](const Rendition& fallback) {
                for (const Ready& ready : waiting)
                    ready(fallback);
            },
            Recheck::No);
        return;
    }
    for (const Ready& ready : pending->waiting)
        ready(rendition);
    if (held && arrival_)
        arrival_(pending->key);
}

bool PictureStore::keep(const RenditionKey& key, const QString& source, const QImage& image,
                        RenditionPriority priority)
{
    // The rendition last wanted on screen (the picture shown) stays for one decoded
    // ahead: that is dropped rather than push it out.
    const auto wantedLast =
        std::max_element(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.wantedAt < b.wantedAt; });
    const bool spareWanted = priority == RenditionPriority::Prefetch &&
                             wantedLast != entries_.end() && wantedLast->wantedAt > 0;
    const qint64 besideWanted = spareWanted ? wantedLast->image.sizeInBytes() : 0;
    if (spareWanted && image.sizeInBytes() + besideWanted > limits_.heldBytes)
        return false;

    const bool wanted = priority == RenditionPriority::Now;
    entries_.push_back({key, source, image, wanted ? ++wants_ : 0});
    const auto added = std::prev(entries_.end());
    const auto spared = [&](std::list<Entry>::iterator it) {
        return it == added || (spareWanted && it == wantedLast);
    };
    // The least recently used go: of the new one's kind while there are too many of it,
    // then any while they take too many bytes.
    const bool large = isLarge(image.size());
    const auto ofKind = [&](const Entry& entry) { return isLarge(entry.image.size()) == large; };
    auto count = std::count_if(entries_.begin(), entries_.end(), ofKind);
    const int limit = large ? limits_.largeRenditions : limits_.screenRenditions;
    qint64 bytes = 0;
    for (const Entry& entry : entries_)
        bytes += entry.image.sizeInBytes();
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool tooMany = count > limit && ofKind(*it);
        if (spared(it) || !(tooMany || bytes > limits_.heldBytes)) {
            ++it;
            continue;
        }
        count -= ofKind(*it);
        bytes -= it->image.sizeInBytes();
        it = entries_.erase(it);
    }
    return true;
}

std::variant<QImage, PictureLoadError> PictureStore::fullResolution(const Picture& picture)
{
    return renditionNow(picture, QSize());
}

std::variant<QImage, PictureLoadError> PictureStore::renditionNow(const Picture& picture,
                                                                  QSize drawnSize, Use use)
{
    const QString source = picture.source();
    if (picture.isNull())
        return PictureLoadError{source, load_error::notAPicture()};
    if (!needsRenditions(picture))
        return ownImage(picture, TileDecode::Now);
    const QSize needed = neededSize(picture, drawnSize, Extent::Screen);
    // A print may want more than the natural size (a metafile is played larger).
    const bool print = use == Use::Print && picture.comesFromFile() && !drawnSize.isEmpty();
    const QSize wanted = print ? drawnSize.expandedTo(needed) : needed;
    if (covers(picture.imageSize(), wanted))
        return ownImage(picture, TileDecode::Now);
    const RenditionKey key = picture.renditionKey();
    const bool full = needed == picture.naturalSize();
    const Extent extent = full ? Extent::Full : Extent::Screen;
    {
        std::lock_guard lock(mutex_);
        if (const Entry* held = takeServing(key, wanted, true))
            return held->image;
        if (const auto failure = rememberedFailure(picture, extent, Recheck::Yes))
            return PictureLoadError{source, *failure};
    }

    // Not kept: a command that needs the pixels once (an album far taller than the
    // screen can be hundreds of megabytes, a print decodes every tile) should not hold
    // them after.
    const FileStamp stamp = stampOf(picture);
    const PictureLoadResult result = print ? loader_.decodeForPrint(picture.source(), drawnSize)
                                           : renderNow(loader_, picture, full ? QSize() : needed);
    // What a print's size does to a file (a metafile played too large) says nothing of
    // the sizes the screen and the exports ask for: it is not remembered.
    const bool remembered = !print || wanted == needed;
    std::lock_guard lock(mutex_);
    if (const auto* made = std::get_if<Picture>(&result); made && !made->isNull()) {
        if (remembered)
            failures_.erase({key, extent});
        return made->image();
    }
    const auto* error = std::get_if<PictureLoadError>(&result);
    const QString reason = error ? error->reason : load_error::notAPicture();
    if (remembered)
        failures_[{key, extent}] = Failure{reason, stamp};
    return PictureLoadError{source, reason};
}

void PictureStore::sharpenTiles(const std::vector<TileNeed>& tiles)
{
    // What a call before asked and has not started is replaced, whatever it was.
    const quint64 round = ++*sharpening_.round;
    sharpening_.queue.clear();
    sharper_.dropExpired();
    for (const TileNeed& tile : tiles) {
        const Picture& own = tile.picture;
        if (own.isNull() || !own.comesFromFile() || tile.wanted.isEmpty())
            continue;
        const QSize needed = neededSize(own, tile.wanted);
        if (serves(own.imageSize(), needed)) {
            sharper_.drop(own); // its own picture serves again
            continue;
        }
        const Picture shown = sharper_.shownFor(own);
        if (!(shown == own) && serves(shown.imageSize(), needed))
            continue;
        auto job = std::make_shared<SharpenJob>();
        job->own = own.lifetime();
        job->ownSerial = own.serial();
        job->source = own.source();
        job->naturalSize = own.naturalSize();
        job->kind = own.isDrawing() ? PictureKind::Drawing : PictureKind::Pixels;
        job->size = needed;
        job->round = round;
        sharpening_.queue.push_back(std::move(job));
    }
    startSharpening();
}

void PictureStore::startSharpening()
{
    while (sharpening_.running < SharpeningAtOnce && !sharpening_.queue.empty()) {
        const std::shared_ptr<SharpenJob> job = sharpening_.queue.front();
        sharpening_.queue.pop_front();
        if (job->own.expired())
            continue; // the tile is gone, and every copy of its picture
        ++sharpening_.running;
        auto work = [job, round = sharpening_.round, loader = &loader_] {
            if (job->round != *round || job->own.expired())
                return; // replaced, or its tile gone, before it started
            const PictureLoadResult result = job->kind == PictureKind::Drawing
                                                 ? loader->decodeForScreen(job->source, job->size)
                                                 : loader->decode(job->source, job->size);
            const auto* made = std::get_if<Picture>(&result);
            // Another picture saved under the name since is not this tile's photo.
            if (!made || made->isNull() || made->naturalSize() != job->naturalSize)
                return;
            const QImage image = made->image();
            const CompactImage compact = CompactImage::encode(image);
            if (compact.isNull())
                return;
            job->sharper = Picture::fromCompact(compact, job->naturalSize, job->source, job->kind);
            job->decoded = inTileLayout(image);
        };
        auto finished = [self = std::weak_ptr<PictureStore*>(self_), job] {
            const auto store = self.lock();
            if (!store)
                return;
            PictureStore& owner = **store;
            --owner.sharpening_.running;
            const QImage decoded = std::exchange(job->decoded, QImage());
            if (job->round == *owner.sharpening_.round && !job->sharper.isNull() &&
                !job->own.expired()) {
                owner.sharper_.keep(job->ownSerial, job->own, job->sharper);
                // A tile drawn lately is on screen: it changes without another decode.
                if (owner.tiles_.holds(job->ownSerial))
                    owner.tiles_.keep(job->sharper.serial(), decoded);
                if (owner.arrival_)
                    owner.arrival_(RenditionKey::ofFile(job->source));
            }
            owner.startSharpening();
        };
        background_.run(static_cast<int>(RenditionPriority::Prefetch), std::move(work),
                        std::move(finished));
    }
}

void PictureStore::cancelPrefetches()
{
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto& pending = *it;
        if (pending->priority == RenditionPriority::Prefetch && !pending->slot->claimed) {
            pending->slot->dropped = true;
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureStore::dropUnused(const std::function<bool(const RenditionKey& key)>& inUse)
{
    std::set<RenditionKey> keys;
    for (const auto& pending : pending_)
        keys.insert(pending->key);
    {
        std::lock_guard lock(mutex_);
        for (const Entry& entry : entries_)
            keys.insert(entry.key);
        for (const auto& [failure, reason] : failures_)
            keys.insert(failure.first);
    }
    for (const RenditionKey& key : keys) {
        if (!inUse(key))
            forget(key);
    }
}

void PictureStore::forget(const RenditionKey& key)
{
    for (auto it = pending_.begin(); it != pending_.end();) {
        if ((*it)->key == key) {
            (*it)->slot->dropped = true;
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::lock_guard lock(mutex_);
    entries_.remove_if([&](const Entry& entry) { return entry.key == key; });
    std::erase_if(failures_, [&](const auto& failure) { return failure.first.first == key; });
}

std::vector<PictureStore::Held> PictureStore::held() const
{
    std::lock_guard lock(mutex_);
    std::vector<Held> result;
    for (const Entry& entry : entries_)
        result.push_back({entry.source, entry.image.size()});
    return result;
}

qint64 PictureStore::heldPixels() const
{
    std::lock_guard lock(mutex_);
    qint64 pixels = 0;
    for (const Entry& entry : entries_)
        pixels += qint64(entry.image.width()) * entry.image.height();
    return pixels;
}

qint64 PictureStore::heldBytes() const
{
    std::lock_guard lock(mutex_);
    qint64 bytes = 0;
    for (const Entry& entry : entries_)
        bytes += entry.image.sizeInBytes();
    return bytes;
}

} // namespace tavro
