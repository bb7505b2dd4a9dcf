#pragma once

#include <sys/resource.h>

// The most memory the benchmark's process has held so far, in megabytes.
inline long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
