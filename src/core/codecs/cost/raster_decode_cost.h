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
// afterwards. Nothing when the work itself is out of bounds (a JPEG of so many scans
// over so many blocks that decoding it would take minutes, however few bytes it has).
// The size a decoder turns the file's first image into, which for a GIF is its whole
// logical screen, however small the frame that Qt reports as the image's size, and for
// an icon may be that of a PNG inside it, whatever its directory says.
QSize decodedImageSize(const QByteArray& format, QByteArrayView bytes, QSize reportedSize);

std::optional<qint64> rasterDecodeBytes(const QByteArray& format, QByteArrayView bytes,
                                        QSize storedSize, QSize decodeSize);

} // namespace tavro
