#include "picture_file_integrity.h"

#include "base/checked_math.h"
#include "codecs/cost/jpeg_structure.h"

#include <QtEndian>

namespace tavro {

namespace {

quint8 byteAt(QByteArrayView bytes, qsizetype at)
{
    return quint8(bytes[at]);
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
    // Every field is the file's own: combined without ever wrapping.
    const auto stride = paddedRowBytes(width, bitsPerPixel);
    const auto pixels = stride ? checkedMul(*stride, height) : std::nullopt;
    const auto end = pixels ? checkedAdd(pixelOffset, *pixels) : std::nullopt;
    return end && *end <= size;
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
        return readJpegStructure(bytes).complete;
    if (format == "bmp")
        return bmpComplete(bytes);
    if (format == "gif")
        return gifComplete(bytes);
    return true;
}

} // namespace tavro
