#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace tavro {

// What decoding a JPEG, BMP, ICO, GIF, PNG, WebP or TIFF file at `decodeSize` (stored
// orientation) costs at its peak, in bytes, from its headers alone. A JPEG is decoded at a fraction
// of its size in the DCT domain, but a progressive one holds every coefficient of the
// whole picture first; the other formats always decode the whole picture and scale it
// afterwards; PNGs (an icon's too) and TIFFs count their samples' depth, PNGs their
// text, a WebP the copy of the file its decoder holds. Nothing when
// the work itself is out of bounds (a JPEG of so many scans over so many blocks, or
// arithmetic-coded over so many, that decoding it would take minutes, however few
// bytes it has) or a PNG holds far more text than a picture does.
// The size a decoder turns the file's first image into, which for a GIF is its whole
// logical screen, however small the frame that Qt reports as the image's size, for
// an icon may be that of a PNG inside it, whatever its directory says, and for a PNG,
// WebP or TIFF is at least what its header declares; a bitmap stored
// top row first counts its height as positive.
QSize decodedImageSize(const QByteArray& format, QByteArrayView bytes, QSize reportedSize);

// Whether merely reading the file's headers would hold more than a picture may: a JPEG
// with far more metadata than a photo carries, which the reader keeps whole, or a PNG
// (alone or in an icon) with far more text, or a chunk longer than a picture's header
// ever is, which its reader holds whole before it finds the file too short for it.
bool headersOutOfBounds(const QByteArray& format, QByteArrayView bytes);

std::optional<qint64> rasterDecodeBytes(const QByteArray& format, QByteArrayView bytes,
                                        QSize storedSize, QSize decodeSize);

} // namespace tavro
