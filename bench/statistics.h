#pragma once

// The figures the benchmarks print of their timings, in milliseconds.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace tavro {

// The value `share` of the way up the sorted values (0.5: the median, the upper of the
// middle two); 0 when there are none.
inline double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * values.size()))];
}

inline double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

inline double worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

inline double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The median of `rounds` runs of `step`.
inline double medianMs(int rounds, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(elapsedMs(timer));
    }
    return median(std::move(times));
}

} // namespace tavro
