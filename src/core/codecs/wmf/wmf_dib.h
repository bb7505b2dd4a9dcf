#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace tavro::wmf {

struct DecodedBitmap
{
    enum class Status
    {
        Ok,
        Unsupported, // well formed but in a form we do not draw: the record is skipped
        TooLarge,    // more pixels than allowed: refused before anything is allocated
        Malformed,   // the file is broken
    };
    Status status = Status::Malformed;
    QImage image;          // top-down, opaque
    bool bottomUp = false; // how the rows were stored
    QString error;
};

// How large a bitmap may be: on either side, and in pixels (what the file's budget has
// left, say).
struct BitmapAllowance
{
    int maxSide = 0;
    qint64 maxPixels = 0;

    bool allows(qint64 width, qint64 height) const
    {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
               width * height <= maxPixels;
    }
};

// A device-independent bitmap: header, colour table and pixels. `colorUsage` 1 means
// the colour table holds palette indices. `rowsPresent` >= 0 says the data holds only
// that many rows (the rest of the image is left white).
DecodedBitmap decodeDib(QByteArrayView bytes, quint16 colorUsage, BitmapAllowance allowance,
                        int rowsPresent = -1);

// The old device-dependent bitmap (monochrome or direct colour), rows top-down.
DecodedBitmap decodeBitmap16(QByteArrayView bytes, BitmapAllowance allowance);

} // namespace tavro::wmf
