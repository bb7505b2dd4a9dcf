#pragma once

#include <QImage>
#include <QString>

// Writes a JPEG whose pixels are stored turned, with an EXIF orientation tag that
// tells readers how to turn them upright, as cameras held sideways do.
bool writeJpegWithOrientation(const QImage& storedPixels, int orientation, const QString& path);
