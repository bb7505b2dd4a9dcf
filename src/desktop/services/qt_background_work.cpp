#include "qt_background_work.h"

#include "services/worker_pool.h"

namespace tavro::desktop {

void QtBackgroundWork::run(int priority, std::function<void()> work, std::function<void()> finished)
{
    auto queued = [this, finished = std::move(finished)] { finish(finished); };
    if (!work) {
        QMetaObject::invokeMethod(this, std::move(queued), Qt::QueuedConnection);
        return;
    }
    // The service outlives the pool's work (the service set waits for it), and an event
    // posted to it is dropped should it go first.
    workers_.start(
        [this, work = std::move(work), queued = std::move(queued)] {
            work();
            QMetaObject::invokeMethod(this, queued, Qt::QueuedConnection);
        },
        priority);
}

void QtBackgroundWork::finish(const std::function<void()>& finished)
{
    if (!finished)
        return;
    if (deliver)
        deliver(finished);
    else
        finished();
}

} // namespace tavro::desktop
