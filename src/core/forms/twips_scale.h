#pragma once

#include "forms/form.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace tavro {

// Twips and pixels at the resolution the form's screen service reports. `origin` is
// the twips point that pixel (0, 0) shows, so that one scale also maps a view that
// shows only part of a window or of the sheet; a zoom would change the twips per pixel.
struct TwipsScale
{
    TwipsScale() = default;
    TwipsScale(double twipsPerPixelX, double twipsPerPixelY, QPointF twipsOrigin = QPointF())
        : x(twipsPerPixelX), y(twipsPerPixelY), origin(twipsOrigin)
    {
    }

    double x = 15; // twips per pixel across
    double y = 15; // twips per pixel down
    QPointF origin;

    static TwipsScale of(const Form& form)
    {
        const ScreenGeometry screen = form.services().screen.geometry();
        return {screen.twipsPerPixelX, screen.twipsPerPixelY, QPointF()};
    }
    // The same scale with pixel (0, 0) showing the twips point `origin`.
    TwipsScale from(QPointF twipsOrigin) const { return {x, y, twipsOrigin}; }

    int pixelsX(Twips twips) const
    {
        return static_cast<int>(std::lround((twips - origin.x()) / x));
    }
    int pixelsY(Twips twips) const
    {
        return static_cast<int>(std::lround((twips - origin.y()) / y));
    }
    Twips twipsX(double pixels) const { return pixels * x + origin.x(); }
    Twips twipsY(double pixels) const { return pixels * y + origin.y(); }
    QPointF twipsAt(QPointF pixel) const { return QPointF(twipsX(pixel.x()), twipsY(pixel.y())); }

    // Edges are rounded rather than sizes, so that touching boxes stay touching.
    QRect pixelRect(Twips left, Twips top, Twips width, Twips height) const
    {
        const int l = pixelsX(left);
        const int t = pixelsY(top);
        return QRect(l, t, std::max(0, pixelsX(left + width) - l),
                     std::max(0, pixelsY(top + height) - t));
    }
    QRect pixelRect(const QRectF& twips) const
    {
        return pixelRect(twips.x(), twips.y(), twips.width(), twips.height());
    }
    QPoint pixelPoint(Twips px, Twips py) const { return QPoint(pixelsX(px), pixelsY(py)); }

    // The resolution fonts are sized at.
    double dotsPerInch() const { return 1440.0 / y; }
};

} // namespace tavro
