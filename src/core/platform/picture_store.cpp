/*
 * Keeps three things: a least-recently-used list of larger images decoded from picture files, the
 * decodes under way, and failures keyed by source and whether full resolution was asked. A request
 * is answered, in turn, from the picture's own image, a held entry, a remembered failure or a
 * pending decode that covers it. Only after all of those is a new Pending made and its work handed
 * to BackgroundWork. The work decodes into the shared Slot, and its finished callback calls
 * settle. settle keeps the image or records the failure, then calls every waiter and the arrival
 * listener. Answers needing no decode still reach callers through settleLater.
 */
#include "picture_store.h"

#include "services.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <set>

namespace tavro {

// One decode on its way, with everyone waiting for it.
struct PictureStore::Pending
{
    QString source;
    // The covering size to decode at, from neededSize. A later request of a size this covers joins
    // this one.
    QSize size;
    // True when size equals the natural size. It picks the failure key the outcome is stored
    // under.
    bool full = false;
    RenditionPriority priority = RenditionPriority::Prefetch;
    // File size and time when first asked. A failure keeps this stamp so it is remembered only
    // while the file is unchanged.
    FileStamp stamp;
    std::vector<Ready> waiting;
    // Started on creation, so waitedMs counts from the first request even for callers who joined
    // later.
    QElapsedTimer since;

    // Shared with the work: it may run twice when its priority was raised, and only the
    // first run decodes. A dropped request is never started.
    struct Slot
    {
        // Set by the first run of the work to get this far, and every later run returns at once.
        std::atomic<bool> claimed{false};
        // Set on the user-interface thread when the request is cancelled, overtaken, forgotten or
        // the store is destroyed. A run that sees it decodes nothing.
        std::atomic<bool> dropped{false};
        // Stored after result, so settle finding it true also finds the result filled. A finish
        // that sees it false is ignored.
        std::atomic<bool> done{false};
        std::optional<PictureLoadResult> result;
    };
    // Shared so work still queued keeps the slot alive after the Pending has left pending_.
    std::shared_ptr<Slot> slot = std::make_shared<Slot>();
};

// self_ points at this store; callbacks keep only a weak pointer to it, which expires when the
// store is destroyed.
PictureStore::PictureStore(PictureLoader& loader, BackgroundWork& background,
                           const FileSystem& files, const ScreenMetrics& screen, Limits limits)
    : loader_(loader), background_(background), files_(files), screen_(screen), limits_(limits),
      self_(std::make_shared<PictureStore*>(this))
{
}

PictureStore::~PictureStore()
{
    // Work still queued and unclaimed then does nothing. A decode already running completes, but
    // its finished callback finds self_ expired.
    for (const auto& pending : pending_)
        pending->slot->dropped = true;
}

QSize PictureStore::neededSize(const Picture& picture, QSize drawnSize) const
{
    const QSize natural = picture.naturalSize();
    // A drawn size with no positive side stands for the natural size.
    if (drawnSize.width() <= 0 && drawnSize.height() <= 0)
        return natural;
    return coveringSize(natural, drawnSize);
}

std::list<PictureStore::Entry>::iterator PictureStore::findCovering(const QString& source,
                                                                    QSize needed)
{
    // Searches from the least recently used and returns the first entry of the source that covers
    // needed.
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.source == source && covers(entry.image.size(), needed);
    });
}

std::list<PictureStore::Entry>::const_iterator PictureStore::findCovering(const QString& source,
                                                                          QSize needed) const
{
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.source == source && covers(entry.image.size(), needed);
    });
}

bool PictureStore::isLarge(QSize size) const
{
    const ScreenGeometry screen = screen_.geometry();
    // Compares area with the screen's: 3000x2000 against 1920x1080 is 6,000,000 against 2,073,600
    // pixels, so it counts as large.
    return qint64(size.width()) * size.height() > qint64(screen.widthPixels) * screen.heightPixels;
}

QImage PictureStore::drawable(const Picture& picture, QSize drawnSize)
{
    const QImage& own = picture.image();
    // The empty picture, and one whose comesFromFile() is false, have nothing better than their
    // own image.
    if (picture.isNull() || !picture.comesFromFile())
        return own;
    const QSize needed = neededSize(picture, drawnSize);
    if (covers(own.size(), needed))
        return own;
    const auto held = findCovering(picture.source(), needed);
    if (held != entries_.end()) {
        // splice moves the entry to the end without invalidating the iterator, so it can still be
        // returned.
        entries_.splice(entries_.end(), entries_, held); // now the most recently used
        return held->image;
    }
    // No callback is given here; the arrival listener lets views repaint when the image comes.
    request(picture, drawnSize, RenditionPriority::Now);
    // Meanwhile the largest image there is, which the painter scales up.
    QImage best = own;
    // Picks the largest by area among this source's held entries, even one that does not cover.
    for (const Entry& entry : entries_) {
        if (entry.source == picture.source() && qint64(entry.image.width()) * entry.image.height() >
                                                    qint64(best.width()) * best.height())
            best = entry.image;
    }
    return best;
}

bool PictureStore::isReady(const Picture& picture, QSize drawnSize) const
{
    if (picture.isNull())
        return false;
    const QSize needed = neededSize(picture, drawnSize);
    // Runs the same tests as drawable without changing recency or asking for a decode.
    return !picture.comesFromFile() || covers(picture.image().size(), needed) ||
           findCovering(picture.source(), needed) != entries_.end();
}

PictureStore::FileStamp PictureStore::stampOf(const QString& source) const
{
    // Either part may be empty. Two empty stamps compare equal, so a file that stays unreadable
    // keeps its failure.
    return {files_.size(source), files_.lastModified(source)};
}

const PictureStore::Failure* PictureStore::rememberedFailure(const QString& source, bool full)
{
    const auto found = failures_.find({source, full});
    if (found == failures_.end())
        return nullptr;
    // The failure is returned only while the file's stamp matches the one taken when that decode
    // was asked.
    if (found->second.stamp == stampOf(source))
        return &found->second;
    failures_.erase(found); // the file changed: worth another try
    return nullptr;
}

void PictureStore::settleLater(Ready ready, Rendition rendition)
{
    if (!ready)
        return;
    // The job has no work, so ready runs as its finished step after request has returned.
    background_.run(
        static_cast<int>(RenditionPriority::Now), {},
        [ready = std::move(ready), rendition = std::move(rendition)] { ready(rendition); });
}

void PictureStore::request(const Picture& picture, QSize drawnSize, RenditionPriority priority,
                           Ready ready)
{
    if (picture.isNull()) {
        settleLater(std::move(ready), {QString(), QImage(), load_error::notAPicture(), 0});
        return;
    }
    const QString source = picture.source();
    const QSize needed = neededSize(picture, drawnSize);
    if (!picture.comesFromFile() || covers(picture.image().size(), needed)) {
        settleLater(std::move(ready), {source, picture.image(), QString(), 0});
        return;
    }
    if (const auto held = findCovering(source, needed); held != entries_.end()) {
        entries_.splice(entries_.end(), entries_, held);
        settleLater(std::move(ready), {source, held->image, QString(), 0});
        return;
    }
    // Natural-size and smaller renditions have separate failure keys, so a failure at one does not
    // block the other.
    const bool full = needed == picture.naturalSize();
    if (const Failure* failure = rememberedFailure(source, full)) {
        settleLater(std::move(ready), {source, QImage(), failure->reason, 0});
        return;
    }

    // Something on its way that will cover this: wait for it, sooner if need be.
    for (const auto& pending : pending_) {
        // Joins only a pending request of the same source whose size covers this one.
        if (pending->source != source || !covers(pending->size, needed))
            continue;
        if (ready)
            pending->waiting.push_back(std::move(ready));
        if (priority > pending->priority) {
            pending->priority = priority;
            // The same Slot is queued again at the higher priority. Its claim flag lets one run
            // decode, and settle ignores runs that find done false.
            start(pending); // runs again sooner; whichever run starts first decodes
        }
        return;
    }

    auto pending = std::make_shared<Pending>();
    pending->source = source;
    pending->size = needed;
    pending->full = full;
    pending->priority = priority;
    pending->stamp = stampOf(source);
    pending->since.start();
    if (ready)
        pending->waiting.push_back(std::move(ready));
    // A smaller request of the same source not started yet is overtaken by this one.
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto& older = *it;
        // Only unclaimed older requests that this one covers are dropped. Their waiters move over,
        // so each still gets exactly one answer.
        if (older->source == source && !older->slot->claimed && covers(needed, older->size)) {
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
    const auto slot = pending->slot;
    PictureLoader* loader = &loader_;
    // The work captures the Slot and the loader but not the Pending, so dropping the Pending
    // leaves queued work harmless.
    auto work = [slot, loader, source = pending->source, size = pending->size] {
        // exchange claims and tests in one step: of two runs, only the first to arrive decodes.
        if (slot->dropped || slot->claimed.exchange(true))
            return;
        slot->result = loader->decode(source, size);
        slot->done = true;
    };
    // Weak pointers make a callback do nothing once the store is gone or the Pending has been
    // released.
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
    // A request that was dropped or already settled is no longer in pending_, so each Pending
    // settles at most once.
    const auto found = std::find(pending_.begin(), pending_.end(), pending);
    if (found == pending_.end())
        return;
    pending_.erase(found);

    Rendition rendition{pending->source, QImage(), QString(), pending->since.elapsed()};
    const PictureLoadResult& result = *pending->slot->result;
    // A null picture counts as a failure; when the loader gave no error of its own, the reason is
    // notAPicture.
    if (const auto* picture = std::get_if<Picture>(&result); picture && !picture->isNull()) {
        rendition.image = picture->image();
        // Success clears any failure under the same key, and keep adds the image as the most
        // recently used.
        failures_.erase({pending->source, pending->full});
        keep(pending->source, rendition.image);
    } else {
        const auto* error = std::get_if<PictureLoadError>(&result);
        rendition.error = error ? error->reason : load_error::notAPicture();
        // Stored with the stamp taken at request time, not the current one.
        failures_[{pending->source, pending->full}] = Failure{rendition.error, pending->stamp};
    }
    // Every waiter, including those moved over from overtaken requests, gets the same rendition.
    for (const Ready& ready : pending->waiting)
        ready(rendition);
    // Only an arrived image is announced; failures reach the waiters alone.
    if (!rendition.image.isNull() && arrival_)
        arrival_(rendition.source);
}

void PictureStore::keep(const QString& source, const QImage& image)
{
    entries_.push_back({source, image});
    // The least recently used of the new one's kind go, never the new one itself.
    const bool large = isLarge(image.size());
    const ScreenGeometry screen = screen_.geometry();
    // Screen-sized renditions are budgeted by pixels: with a 1920x1080 screen and screenRenditions
    // 3, that is 6,220,800 pixels. Large ones are budgeted by count, largeRenditions.
    const qint64 screenBudget =
        qint64(limits_.screenRenditions) * screen.widthPixels * screen.heightPixels;
    auto total = [&] {
        qint64 count = 0;
        for (const Entry& entry : entries_) {
            if (isLarge(entry.image.size()) == large)
                count += large ? 1 : qint64(entry.image.width()) * entry.image.height();
        }
        return count;
    };
    const qint64 budget = large ? limits_.largeRenditions : screenBudget;
    // Erases only entries of the new image's kind, starting from the least recently used. The loop
    // stops before the last entry, the one just added, so a rendition over budget by itself is
    // still kept.
    for (auto it = entries_.begin(); std::next(it) != entries_.end() && total() > budget;) {
        if (isLarge(it->image.size()) == large)
            it = entries_.erase(it);
        else
            ++it;
    }
}

std::variant<QImage, PictureLoadError> PictureStore::fullResolution(const Picture& picture)
{
    const QString source = picture.source();
    if (picture.isNull())
        return PictureLoadError{source, load_error::notAPicture()};
    // A picture not from a file, or already at full resolution, is its own answer.
    if (!picture.comesFromFile() || picture.isFullResolution())
        return picture.image();
    const QSize natural = picture.naturalSize();
    // A held natural-size entry is reused and marked most recently used.
    if (const auto held = findCovering(source, natural); held != entries_.end()) {
        entries_.splice(entries_.end(), entries_, held);
        return held->image;
    }
    // A remembered full-size failure is returned without reading the file again.
    if (const Failure* failure = rememberedFailure(source, true))
        return PictureLoadError{source, failure->reason};

    // The stamp is taken before decoding, so a file changed during the decode leaves the failure
    // stale and it is tried again.
    const FileStamp stamp = stampOf(source);
    // Decodes synchronously on the calling thread, without looking at pending requests for the
    // same source.
    const PictureLoadResult result = loader_.decode(source, QSize());
    if (const auto* decoded = std::get_if<Picture>(&result); decoded && !decoded->isNull()) {
        failures_.erase({source, true});
        keep(source, decoded->image());
        return decoded->image();
    }
    const auto* error = std::get_if<PictureLoadError>(&result);
    const QString reason = error ? error->reason : load_error::notAPicture();
    failures_[{source, true}] = Failure{reason, stamp};
    return PictureLoadError{source, reason};
}

void PictureStore::cancelPrefetches()
{
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto& pending = *it;
        // Only unclaimed requests still at Prefetch priority are dropped; their waiters are
        // discarded without a callback.
        if (pending->priority == RenditionPriority::Prefetch && !pending->slot->claimed) {
            pending->slot->dropped = true;
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureStore::dropUnused(const std::function<bool(const QString& source)>& inUse)
{
    // Gathers every source known through entries, pending requests and failures, so inUse is asked
    // once per source.
    std::set<QString> sources;
    for (const Entry& entry : entries_)
        sources.insert(entry.source);
    for (const auto& pending : pending_)
        sources.insert(pending->source);
    for (const auto& [key, failure] : failures_)
        sources.insert(key.first);
    for (const QString& source : sources) {
        if (!inUse(source))
            forget(source);
    }
}

void PictureStore::forget(const QString& source)
{
    // Pending requests of the source are dropped without calling their waiters, and failures under
    // both keys go too.
    entries_.remove_if([&](const Entry& entry) { return entry.source == source; });
    for (auto it = pending_.begin(); it != pending_.end();) {
        if ((*it)->source == source) {
            (*it)->slot->dropped = true;
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // failure.first.first is the source half of the FailureKey.
    std::erase_if(failures_, [&](const auto& failure) { return failure.first.first == source; });
}

std::vector<PictureStore::Held> PictureStore::held() const
{
    std::vector<Held> result;
    // Follows entries_, least recently used first.
    for (const Entry& entry : entries_)
        result.push_back({entry.source, entry.image.size()});
    return result;
}

qint64 PictureStore::heldPixels() const
{
    qint64 pixels = 0;
    // Width times height is summed in 64 bits over held entries of both kinds.
    for (const Entry& entry : entries_)
        pixels += qint64(entry.image.width()) * entry.image.height();
    return pixels;
}

} // namespace tavro
