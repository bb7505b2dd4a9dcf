#pragma once

#include <QImage>
#include <QString>

// Qt reads GIF but cannot write it. Writes the image as a single-frame GIF with a
// palette of at most 256 colours (dithered); fully transparent pixels become the
// transparent colour.
bool writeGif(const QImage& image, const QString& path);
