#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tavro {

// The bytes of a picture file called `name`: PNG for a name ending in ".png", JPEG at
// quality 92 for ".jpg" or ".jpeg", in any case; a Windows bitmap for every other name,
// with or without an extension. Pixels that are not opaque (icons, transparent GIFs)
// are put on white first. Empty when the picture cannot be encoded.
QByteArray encodePictureFile(const QImage& image, const QString& name);
// Whether `name` asks for a compressed file (PNG or JPEG) rather than a bitmap.
bool namesCompressedFile(const QString& name);

// A Windows bitmap of 24 bits a pixel, rows bottom-up, 96 dots per inch. Empty when the
// file would pass the format's 4 GB.
QByteArray encodeBmp24(const QImage& image);

} // namespace tavro
