#pragma once

#include "form.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace tavro {

// Twips and pixels at the resolution the form's screen service reports.
struct TwipsScale
{
    double x = 15; // twips per pixel across
    double y = 15; // twips per pixel down

    static TwipsScale of(const Form& form)
    {
        const ScreenGeometry screen = form.services().screen.geometry();
        return {screen.twipsPerPixelX, screen.twipsPerPixelY};
    }

    int pixelsX(Twips twips) const { return static_cast<int>(std::lround(twips / x)); }
    int pixelsY(Twips twips) const { return static_cast<int>(std::lround(twips / y)); }
    Twips twipsX(double pixels) const { return pixels * x; }
    Twips twipsY(double pixels) const { return pixels * y; }

    // Edges are rounded rather than sizes, so that touching boxes stay touching.
    QRect pixelRect(Twips left, Twips top, Twips width, Twips height) const
    {
        const int l = pixelsX(left);
        const int t = pixelsY(top);
        return QRect(l, t, std::max(0, pixelsX(left + width) - l),
                     std::max(0, pixelsY(top + height) - t));
    }
    QPoint pixelPoint(Twips px, Twips py) const { return QPoint(pixelsX(px), pixelsY(py)); }

    // The resolution fonts are sized at.
    double dotsPerInch() const { return 1440.0 / y; }
};

} // namespace tavro
