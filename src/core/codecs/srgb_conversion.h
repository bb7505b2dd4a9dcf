#pragma once

#include <QImage>

namespace tavro {

// Whether the picture's pixels are in colours other than sRGB, by the profile its file
// carried: a picture without one is taken as sRGB already.
bool needsSrgbConversion(const QImage& image);

// Turns a picture whose file carried a colour profile (Display P3, Adobe RGB, a
// camera's) into sRGB, which is what the screen, the sheet and the written files show.
// Works on the pixels where they lie: only a picture of fewer than 32 bits a pixel
// passes through a 32-bit copy (up to 4 bytes a pixel more, freed on return), and it
// keeps its format.
void convertToSrgb(QImage& image);

// The picture marked as sRGB, so a file written from it says so (a PNG's or JPEG's
// profile); its pixels are not touched.
QImage markedAsSrgb(QImage image);

} // namespace tavro
