#pragma once

#include <QtGlobal>

#include <limits>

#include <optional>

namespace tavro {

// Arithmetic on numbers read from files: nothing when the result does not fit in 64
// bits, so a hostile size can never wrap into a small one.
inline std::optional<qint64> checkedAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

inline std::optional<qint64> checkedMul(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

// Bytes of one row of `width` pixels of `bitsPerPixel` each, padded to 32 bits.
inline std::optional<qint64> paddedRowBytes(qint64 width, qint64 bitsPerPixel)
{
    if (width < 0 || bitsPerPixel < 0)
        return std::nullopt;
    const auto bits = checkedMul(width, bitsPerPixel);
    if (!bits || *bits > std::numeric_limits<qint64>::max() - 31)
        return std::nullopt;
    return (*bits + 31) / 32 * 4;
}

} // namespace tavro
