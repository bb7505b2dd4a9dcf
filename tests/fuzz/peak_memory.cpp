/*
 * Counts bytes allocated minus bytes freed through the sanitizer's malloc and free hooks, and
 * keeps the highest running total since the latest PeakMemoryCheck was made. The destructor aborts
 * when that peak passed the budget. With Threads::ThisOne only the constructing thread counts,
 * told apart by the address of its thread-local marker. Every check shares these totals, and
 * making a check resets them.
 */
#include "peak_memory.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tavro::fuzz {
namespace {

std::atomic<long long> held{0}; // since the input started; may go below zero
std::atomic<long long> peak{0};
// When set, the marker of the one thread counted.
thread_local char threadMarker;
std::atomic<const char*> countedThread{nullptr};

// With no counted thread set, every thread's allocations count.
bool counted()
{
    const char* only = countedThread.load(std::memory_order_relaxed);
    return !only || only == &threadMarker;
}

void onMalloc(const volatile void*, std::size_t size)
{
    if (!counted())
        return;
    const long long now = held.fetch_add((long long)size) + (long long)size;
    long long seen = peak.load();
    // Raises peak to now unless another thread already stored a higher value; a failed exchange
    // reloads seen and the loop tries again.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

void onFree(const volatile void* pointer)
{
    if (!counted())
        return;
    held.fetch_sub((long long)__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

// Installs the hooks once, during static initialisation.
const bool hooked = [] {
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    return true;
}();

} // namespace

PeakMemoryCheck::PeakMemoryCheck(std::size_t budgetBytes, Threads threads) : budget_(budgetBytes)
{
    (void)hooked;
    // The thread choice is set before the totals are zeroed, so the new input's counting starts
    // from nothing.
    countedThread = threads == Threads::ThisOne ? &threadMarker : nullptr;
    held = 0;
    peak = 0;
}

PeakMemoryCheck::~PeakMemoryCheck()
{
    const long long most = peak.load();
    if (most > (long long)budget_) {
        std::fprintf(stderr, "==peak memory== one input held %lld MB at once (budget %zu MB)\n",
                     most >> 20, budget_ >> 20);
        std::abort();
    }
}

} // namespace tavro::fuzz
