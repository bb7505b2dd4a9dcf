#include "picture_file_integrity.h"

#include <QtEndian>

namespace tavro {

namespace {

quint8 byteAt(QByteArrayView bytes, qsizetype at)
{
    return quint8(bytes[at]);
}

// Walks the marker segments up to the end-of-image marker. Entropy-coded data never
// holds 0xFF followed by anything but 0x00 or a restart marker, so the next real
// marker can be found by scanning; an embedded thumbnail's markers sit inside an
// APP segment and are skipped by its length.
bool jpegComplete(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8)
        return false;
    qsizetype at = 2;
    while (at + 1 < size) {
        if (byteAt(bytes, at) != 0xFF) {
            ++at; // entropy-coded data, or junk between segments
            continue;
        }
        const quint8 marker = byteAt(bytes, at + 1);
        const bool restart = marker >= 0xD0 && marker <= 0xD7;
        if (marker == 0xFF) {
            ++at; // fill byte
        } else if (marker == 0x00 || restart) {
            at += 2; // stuffed byte or restart inside a scan
        } else if (marker == 0xD9) {
            return true;
        } else if (marker == 0x01) {
            at += 2;
        } else {
            if (at + 4 > size)
                return false;
            const qsizetype length = qFromBigEndian<quint16>(bytes.data() + at + 2);
            if (length < 2 || at + 2 + length > size)
                return false;
            at += 2 + length;
        }
    }
    return false;
}

bool bmpComplete(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size < 26)
        return false;
    const quint32 pixelOffset = qFromLittleEndian<quint32>(bytes.data() + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes.data() + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(bytes.data() + 18);
        height = qFromLittleEndian<quint16>(bytes.data() + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes.data() + 24);
    } else {
        if (size < 34)
            return false;
        width = qFromLittleEndian<qint32>(bytes.data() + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(bytes.data() + 22)));
        bitsPerPixel = qFromLittleEndian<quint16>(bytes.data() + 28);
        compression = qFromLittleEndian<quint32>(bytes.data() + 30);
    }
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed)
        return true; // run-length data has no fixed size; Qt stops at its end
    const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
    return qint64(pixelOffset) + stride * height <= size;
}

// Skips a chain of GIF data sub-blocks; false when the chain runs past the end.
bool skipGifSubBlocks(QByteArrayView bytes, qsizetype& at)
{
    while (at < bytes.size()) {
        const quint8 length = byteAt(bytes, at);
        at += 1 + length;
        if (length == 0)
            return at <= bytes.size();
    }
    return false;
}

// Only the first frame is ever shown, so the file is complete once that frame is.
bool gifComplete(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size < 13)
        return false;
    const auto colourTableSize = [](quint8 flags) { return 3 * (qsizetype(2) << (flags & 7)); };
    qsizetype at = 13;
    if (byteAt(bytes, 10) & 0x80)
        at += colourTableSize(byteAt(bytes, 10));
    while (at < size) {
        const quint8 block = byteAt(bytes, at);
        if (block == 0x21) {
            at += 2;
            if (!skipGifSubBlocks(bytes, at))
                return false;
        } else if (block == 0x2C) {
            if (at + 11 > size)
                return false;
            const quint8 flags = byteAt(bytes, at + 9);
            at += 10;
            if (flags & 0x80)
                at += colourTableSize(flags);
            at += 1; // LZW minimum code size
            return skipGifSubBlocks(bytes, at);
        } else {
            return false; // the trailer or junk before any frame
        }
    }
    return false;
}

} // namespace

bool holdsCompletePicture(const QByteArray& format, QByteArrayView bytes)
{
    if (format == "jpeg")
        return jpegComplete(bytes);
    if (format == "bmp")
        return bmpComplete(bytes);
    if (format == "gif")
        return gifComplete(bytes);
    return true;
}

} // namespace tavro
