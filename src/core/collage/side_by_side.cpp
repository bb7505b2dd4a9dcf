/*
 * Spreads job indexes over the calling thread and up to three helpers that claim them from one
 * atomic counter, so each index runs exactly once; it returns after every helper is joined.
 */
#include "side_by_side.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tavro {

void runSideBySide(size_t count, const std::function<void(size_t)>& job)
{
    constexpr size_t JobsPerHelper = 16;
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    const size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    // One helper per 16 jobs, capped by cores less one: 40 jobs on four cores give two helpers,
    // and under 16 jobs give none.
    const size_t helpers = std::min(cores - 1, count / JobsPerHelper);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace tavro
