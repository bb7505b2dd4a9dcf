#pragma once

#include "forms/painted_surface.h"

namespace tavro {

class SheetWindow;

// The sheet `Picture1` as a painted surface: the sheet renderer paints it with its tiles,
// captions and album title, and finds the one in front under a point.
class SheetSurface : public PaintedSurface
{
public:
    explicit SheetSurface(SheetWindow& sheet) : sheet_(sheet) {}

    Control& surfaceControl() const override;
    bool paints(const Control& control) const override;
    void paint(QPainter& painter, const QRectF& surfaceRect,
               const TwipsScale& scale) const override;
    Control& elementAt(QPoint surfacePixel, const TwipsScale& scale) const override;
    std::vector<QRect> boxesShowing(const RenditionKey& key, const QRect& area,
                                    const TwipsScale& scale) const override;

private:
    SheetWindow& sheet_;
};

} // namespace tavro
