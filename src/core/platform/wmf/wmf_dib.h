#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace tavro::wmf {

// Bitmaps larger than this on either side, or with more pixels in all, are refused
// rather than allocated.
constexpr int MaxBitmapSide = 16384;
constexpr qint64 MaxBitmapPixels = qint64(64) * 1024 * 1024;

struct DecodedBitmap
{
    enum class Status
    {
        Ok,
        Unsupported, // well formed but in a form we do not draw: the record is skipped
        Malformed,   // the file is broken
    };
    Status status = Status::Malformed;
    QImage image;          // top-down, opaque
    bool bottomUp = false; // how the rows were stored
    QString error;
};

// A device-independent bitmap: header, colour table and pixels. `colorUsage` 1 means
// the colour table holds palette indices. `rowsPresent` >= 0 says the data holds only
// that many rows (the rest of the image is left white).
DecodedBitmap decodeDib(QByteArrayView bytes, quint16 colorUsage, int rowsPresent = -1);

// The old device-dependent bitmap (monochrome or direct colour), rows top-down.
DecodedBitmap decodeBitmap16(QByteArrayView bytes);

} // namespace tavro::wmf
