#pragma once

#include <QThreadPool>

#include <functional>

namespace tavro {

// The program's worker threads: every decode that runs off the user-interface thread
// (placement looking ahead, larger renditions for the viewer and exports) shares them,
// so that they never together ask for more threads than the machine has.
class WorkerPool
{
public:
    WorkerPool();
    ~WorkerPool(); // waits for the work that runs
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `work`; higher priorities start first. Work must not touch the
    // user-interface thread's state.
    void start(std::function<void()> work, int priority = 0);
    void waitForDone();

private:
    QThreadPool pool_;
};

} // namespace tavro
