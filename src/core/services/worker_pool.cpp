/*
 * Wraps a QThreadPool capped at the machine's ideal thread count; the destructor and `waitForDone`
 * both block until all queued and running work has finished.
 */
#include "worker_pool.h"

#include <QThread>

namespace tavro {

WorkerPool::WorkerPool()
{
    pool_.setMaxThreadCount(QThread::idealThreadCount());
}

WorkerPool::~WorkerPool()
{
    pool_.waitForDone();
}

void WorkerPool::start(std::function<void()> work, int priority)
{
    pool_.start(std::move(work), priority);
}

void WorkerPool::waitForDone()
{
    pool_.waitForDone();
}

} // namespace tavro
