#pragma once

#include <QRectF>

class QPainter;

namespace tavro {

class Label;
class ImageElement;

// Painters for the light elements (labels and image elements), shared by the window
// views and the sheet renderer so that the screen and a capture of it agree.

// Back (when opaque), a one-pixel frame (when bordered) and the caption in the label's
// font, colour and alignment, clipped to the box. A label sized to its text shows its
// lines as they stand; any other label wraps them at the box's width.
void paintLabel(QPainter& painter, const Label& label, const QRectF& pixelRect, double dotsPerInch);

// The picture stretched to the box, or at its natural pixel size from the box's corner;
// a thin frame when bordered. Draws from the display-sized image, never a full decode.
void paintImageElement(QPainter& painter, const ImageElement& image, const QRectF& pixelRect);

} // namespace tavro
