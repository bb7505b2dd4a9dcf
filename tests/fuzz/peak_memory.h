#pragma once

// The peak-memory check of the fuzz targets: the most one input holds allocated at once,
// above what was allocated when it started. An input past the budget is a finding, as a
// crash is: it stops the run and its bytes are kept.

#include <cstddef>

namespace tavro::fuzz {

// 256 MB above the program's base: what any single picture file may cost.
constexpr std::size_t kPeakBytesPerInput = std::size_t(256) << 20;

class PeakMemoryCheck
{
public:
    enum class Threads
    {
        All,
        ThisOne // the thread that made the check: the others stand for other processes
    };

    explicit PeakMemoryCheck(std::size_t budgetBytes = kPeakBytesPerInput,
                             Threads threads = Threads::All);
    ~PeakMemoryCheck(); // aborts when the input went past its budget

    PeakMemoryCheck(const PeakMemoryCheck&) = delete;
    PeakMemoryCheck& operator=(const PeakMemoryCheck&) = delete;

private:
    std::size_t budget_;
};

} // namespace tavro::fuzz
