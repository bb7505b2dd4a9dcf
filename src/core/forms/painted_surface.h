#pragma once

#include "forms/twips_scale.h"

#include <QRect>
#include <QRectF>

#include <vector>

class QPainter;

namespace tavro {

class Control;
class RenditionKey;

// A picture box whose contents the program paints as one picture: the light elements
// lying on it (the sheet's tiles, captions and title) have no widgets of their own, so
// the surface paints them and says which one lies under a point. Text boxes inside the
// box stay controls of their own, over the painting.
class PaintedSurface
{
public:
    virtual ~PaintedSurface() = default;

    // The picture box the surface fills.
    virtual Control& surfaceControl() const = 0;
    // Whether `control` is one of the elements the surface paints.
    virtual bool paints(const Control& control) const = 0;
    // Paints the part `surfaceRect` (twips of the surface) into the painter's device,
    // the rectangle's corner at the device's origin.
    virtual void paint(QPainter& painter, const QRectF& surfaceRect,
                       const TwipsScale& scale) const = 0;
    // The painted element in front at a pixel of the surface, else the surface control.
    virtual Control& elementAt(QPoint surfacePixel, const TwipsScale& scale) const = 0;
    // The boxes (surface pixels) of the painted elements within `area` that show the
    // picture `key`: what repaints when it arrives.
    virtual std::vector<QRect> boxesShowing(const RenditionKey& key, const QRect& area,
                                            const TwipsScale& scale) const = 0;
};

} // namespace tavro
