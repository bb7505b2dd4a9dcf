#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tavro {

// The EXIF orientation (1 to 8: as stored, mirrored, turned half round, ...) that a
// PNG's `eXIf` chunk or a WebP's `EXIF` chunk declares; 1 when it declares none or
// one out of range. (Qt's readers turn JPEGs and TIFFs themselves.)
int declaredExifOrientation(const QByteArray& format, QByteArrayView bytes);

// The orientation an EXIF block's first directory holds (the block starting at its
// TIFF header, "II" or "MM"); 1 when none.
int exifBlockOrientation(QByteArrayView tiff);

} // namespace tavro
