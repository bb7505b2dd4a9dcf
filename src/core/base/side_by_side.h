#pragma once

#include <cstddef>
#include <functional>

namespace tavro {

// Runs job(0) .. job(count - 1) on the calling thread and a few threads of its own, one
// for every `jobsPerThread` jobs and at most one a core (four at most): a thousand tile
// pictures one after another take seconds, yet a handful is not worth a thread's start.
// For work outside the workers' queue that the caller waits for. Jobs must not throw.
void runSideBySide(size_t count, size_t jobsPerThread, const std::function<void(size_t)>& job);

} // namespace tavro
