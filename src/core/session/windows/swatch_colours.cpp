/*
 * Computes swatch colours by index. The first swatch of each row of sixteen is fixed, the rest of
 * row 0 come from the standard palette, and the other rows step linearly with the index.
 */
#include "swatch_colours.h"

#include "base/errors.h"

#include <array>

namespace tavro {

Colour swatchColour(int index)
{
    if (index < 0 || index >= SwatchCount)
        throw PlatformError(QStringLiteral("no swatch %1").arg(index));
    switch (index) {
    case 0:
        return rgb(255, 128, 128);
    case 16:
        return rgb(230, 10, 10);
    case 32:
        return rgb(20, 250, 20);
    case 48:
        return rgb(30, 30, 250);
    case 64:
        return rgb(30, 30, 30);
    }
    if (index < 16)
        return standardColour(index);
    if (index < 32)
        return rgb(230, 15 * index - 230, 10 * index - 80);
    if (index < 48) {
        const int t = index - 16;
        return rgb(15 * t - 230, 250, 15 * t - 230);
    }
    if (index < 64) {
        const int t = index - 32;
        return rgb(15 * t - 230, 15 * t - 230, 250);
    }
    // The grey row counts from 49, one step behind the other rows.
    const int t = index - 49;
    // Example: index 70 gives t = 21 and so rgb(85, 85, 73).
    return rgb(15 * t - 230, 15 * t - 230, 13 * t - 200);
}

Twips swatchRowTop(int row)
{
    static constexpr std::array<Twips, 5> tops = {240, 500, 800, 1100, 1400};
    // Rows outside 0 to 4 throw, as out-of-range swatch indexes do.
    if (row < 0 || row >= static_cast<int>(tops.size()))
        throw PlatformError(QStringLiteral("no swatch row %1").arg(row));
    return tops[static_cast<std::size_t>(row)];
}

} // namespace tavro
