#include "qt_timers.h"

#include <QTimer>

namespace tavro::desktop {

QtTimers::~QtTimers()
{
    for (auto& [key, entry] : timers_)
        delete entry.timer;
}

void QtTimers::start(quint64 key, int intervalMs, std::function<void()> onTick)
{
    stop(key);
    auto* timer = new QTimer(this);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, [this, key] { tick(key); });
    timers_[key] = Entry{timer, std::move(onTick), false};
    timer->start();
}

void QtTimers::stop(quint64 key)
{
    auto found = timers_.find(key);
    if (found == timers_.end())
        return;
    // The timer may be the one whose tick is running now.
    found->second.timer->stop();
    found->second.timer->deleteLater();
    timers_.erase(found);
}

void QtTimers::tick(quint64 key)
{
    auto found = timers_.find(key);
    if (found == timers_.end() || found->second.ticking)
        return; // a tick that lets events run must not be entered again by its own timer
    found->second.ticking = true;
    const QTimer* timer = found->second.timer;
    const std::function<void()> onTick = found->second.onTick;
    if (deliver)
        deliver(onTick);
    else
        onTick();
    // The tick may have stopped or restarted its timer.
    found = timers_.find(key);
    if (found != timers_.end() && found->second.timer == timer)
        found->second.ticking = false;
}

} // namespace tavro::desktop
