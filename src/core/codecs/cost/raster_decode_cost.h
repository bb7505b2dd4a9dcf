#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace tavro {

// What decoding a JPEG, BMP, ICO or GIF file at `decodeSize` (stored orientation)
// costs at its peak, in bytes, from its headers alone. A JPEG is decoded at a fraction
// of its size in the DCT domain, but a progressive one holds every coefficient of the
// whole picture first; the other formats always decode the whole picture and scale it
// afterwards; an icon's PNGs count their samples' depth and their text. Nothing when
// the work itself is out of bounds (a JPEG of so many scans over so many blocks, or
// arithmetic-coded over so many, that decoding it would take minutes, however few
// bytes it has) or an icon holds far more text than an icon does.
// The size a decoder turns the file's first image into, which for a GIF is its whole
// logical screen, however small the frame that Qt reports as the image's size, and for
// an icon may be that of a PNG inside it, whatever its directory says; a bitmap stored
// top row first counts its height as positive.
QSize decodedImageSize(const QByteArray& format, QByteArrayView bytes, QSize reportedSize);

// Whether merely reading the file's headers would hold more than a picture may: a JPEG
// with far more metadata than a photo carries, which the reader keeps whole.
bool headersOutOfBounds(const QByteArray& format, QByteArrayView bytes);

std::optional<qint64> rasterDecodeBytes(const QByteArray& format, QByteArrayView bytes,
                                        QSize storedSize, QSize decodeSize);

} // namespace tavro
