#pragma once

#include "services/services.h"

#include <QObject>

#include <functional>

namespace tavro {
class WorkerPool;
}

namespace tavro::desktop {

// Work on the program's worker pool, finished as a queued event on the user-interface
// thread.
class QtBackgroundWork : public QObject, public BackgroundWork
{
public:
    explicit QtBackgroundWork(WorkerPool& workers) : workers_(workers) {}

    void run(int priority, std::function<void()> work, std::function<void()> finished) override;

    // Runs a finishing step as one user event (the program finishes the event after it).
    std::function<void(const std::function<void()>&)> deliver;

private:
    void finish(const std::function<void()>& finished);

    WorkerPool& workers_;
};

} // namespace tavro::desktop
