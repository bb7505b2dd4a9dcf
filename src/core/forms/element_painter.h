#pragma once

#include "pictures/tile_decode.h"

#include <QRectF>

class QColor;
class QPainter;

namespace tavro {

class Label;
class ImageElement;
class PictureBox;

// Painters for the light elements (labels and image elements), shared by the window
// views and the sheet renderer so that the screen and a capture of it agree.

// A one-pixel frame drawn inside the box, as the toolkit frames a bordered element.
void paintFrame(QPainter& painter, const QRectF& pixelRect, const QColor& colour);

// Back (when opaque), a one-pixel frame (when bordered) and the caption in the label's
// font, colour and alignment, clipped to the box. A label sized to its text shows its
// lines as they stand; any other label wraps them at the box's width.
void paintLabel(QPainter& painter, const Label& label, const QRectF& pixelRect, double dotsPerInch);

// What a painter asks of the picture store on a scaled screen (where the device has more
// pixels than the painter's coordinates).
enum class ScreenPixels
{
    // A picture at the device's pixels: one element showing its picture (the viewer, the
    // preview).
    Asked,
    // A picture whose own image serves the painter's pixels is drawn from it: the tiles,
    // each decoded for the screen when it was placed. A sheet of tiles each asking for a
    // larger rendition would push each other's out of the store forever.
    AskedWhenOwnFallsShort,
};

// The picture stretched to the box, or at its natural pixel size from the box's corner;
// a thin frame when bordered. Draws the best image the picture store holds now and
// never decodes: a sharper rendition is asked for, and the views repaint when it comes.
// On a scaled screen it is asked for at the device's pixels and drawn one to one.
// A tile's own picture is decoded as `decode` says; on screen a tile still on its way
// shows a plain placeholder.
void paintImageElement(QPainter& painter, const ImageElement& image, const QRectF& pixelRect,
                       ScreenPixels screenPixels = ScreenPixels::Asked,
                       TileDecode decode = TileDecode::Later);

// A picture box's own picture at its natural pixel size from the box's corner.
void paintPictureBoxPicture(QPainter& painter, const PictureBox& box);

} // namespace tavro
