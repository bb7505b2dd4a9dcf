#pragma once

#include <QSize>

#include <algorithm>
#include <cmath>

namespace tavro {

// The screen's own pixels for a length laid out in the windows' pixels, on a screen
// scaled by `ratio` (1.25, 1.5, 2): a picture decoded at this size is drawn one of its
// pixels on one of the screen's, as sharp as the text beside it. Rounded up, so that
// the picture covers every pixel the box touches.
inline int devicePixels(int logical, double ratio)
{
    if (logical <= 0)
        return logical; // no demand stays no demand
    // A hair below the product first: 100 x 1.1 is 110.00000000000001 in binary.
    return std::max(1, static_cast<int>(std::ceil(logical * ratio - 1e-6)));
}

// A size of the windows' pixels in the screen's; a null size (the natural size) stays
// null.
inline QSize devicePixels(QSize logical, double ratio)
{
    if (logical.isNull() || ratio == 1)
        return logical;
    return QSize(devicePixels(logical.width(), ratio), devicePixels(logical.height(), ratio));
}

} // namespace tavro
