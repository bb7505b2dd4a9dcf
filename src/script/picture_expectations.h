#pragma once

#include <QString>

namespace tavro::script {

// `expect-pixel FILE X Y COLOUR [TOLERANCE]`: the pixel (X, Y) of the picture file FILE
// has COLOUR (24-bit, red lowest, as the dump writes colours), each of red, green and
// blue within TOLERANCE (default 0) of it, for pictures stored with loss.
void expectPixel(const QString& file, const QString& shownName, int x, int y, int colour,
                 int tolerance);

// `expect-picture FILE FORMAT W H`: FILE holds a picture of that format (told by its
// content: bmp, png, jpeg, ...) and size in pixels.
void expectPicture(const QString& file, const QString& shownName, const QString& format, int width,
                   int height);

} // namespace tavro::script
