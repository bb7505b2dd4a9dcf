/*
 * Hands out indices from one atomic counter to the calling thread and its helpers. With four
 * cores, 10 jobs at 4 per thread run on ceil(10/4) = 3 threads, the caller and two helpers. A
 * count of 0 starts no helper.
 */
#include "side_by_side.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tavro {

void runSideBySide(size_t count, size_t jobsPerThread, const std::function<void(size_t)>& job)
{
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    const size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const size_t perThread = std::max<size_t>(jobsPerThread, 1);
    const size_t wanted = (count + perThread - 1) / perThread;
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < std::min(cores, wanted); ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace tavro
