#pragma once

#include <cstddef>
#include <functional>

namespace tavro {

// Runs job(0) .. job(count - 1) on as many threads as there are cores, at most four:
// encoding or decoding a thousand tile pictures one after another takes seconds. Small
// counts stay on the calling thread. Jobs must not throw.
void runSideBySide(size_t count, const std::function<void(size_t)>& job);

} // namespace tavro
