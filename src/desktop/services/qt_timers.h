#pragma once

#include "services/services.h"

#include <QObject>

#include <functional>
#include <map>

class QTimer;

namespace tavro::desktop {

// One QTimer per timer control, ticking on the user-interface thread.
class QtTimers : public QObject, public TimerService
{
public:
    ~QtTimers() override;

    void start(quint64 key, int intervalMs, std::function<void()> onTick) override;
    void stop(quint64 key) override;
    bool isRunning(quint64 key) const { return timers_.count(key) != 0; }

    // Runs one tick as a user event (the program finishes the event after it).
    std::function<void(const std::function<void()>&)> deliver;

private:
    struct Entry
    {
        QTimer* timer = nullptr;
        std::function<void()> onTick;
        bool ticking = false;
    };
    void tick(quint64 key);

    std::map<quint64, Entry> timers_;
};

} // namespace tavro::desktop
