#pragma once

#include "services/services.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tavro {

// The bytes of a picture file called `name`: PNG for a name ending in ".png", JPEG at
// quality 92 for ".jpg" or ".jpeg", in any case; a Windows bitmap for every other name,
// with or without an extension. Pixels that are not opaque (icons, transparent GIFs)
// are put on white first. Empty when the picture cannot be encoded.
QByteArray encodePictureFile(const QImage& image, const QString& name);
// Writes the picture file, atomically, in the format `path` names; a bitmap goes to the
// disk as it is made. A picture that cannot be encoded fails with `error` untouched; a
// failed write says why as `FileSystem::writeAtomically` does.
bool writePictureFile(FileSystem& files, const QString& path, const QImage& image, QString* error,
                      bool* nameAtFault = nullptr);
// Whether `name` asks for a compressed file (PNG or JPEG) rather than a bitmap.
bool namesCompressedFile(const QString& name);

// A Windows bitmap of 24 bits a pixel, rows bottom-up, 96 dots per inch, handed to
// `write` a block of rows at a time. False when the file would pass the format's 4 GB or
// a write fails.
bool writeBmp24(const QImage& image, const FilePieceSink& write);
// The same bitmap in memory. Empty when it cannot be made.
QByteArray encodeBmp24(const QImage& image);

} // namespace tavro
