/*
 * Reads little-endian integers and byte runs from a byte view, with a bounds check before each
 * read. Every read first calls require, which fails the reader for good once too few bytes remain,
 * so all later reads return zero or an empty view.
 */
#include "wmf_reader.h"

namespace tavro::wmf {

bool ByteReader::require(qsizetype count)
{
    if (!ok_ || count < 0 || count > remaining()) {
        ok_ = false;
        return false;
    }
    return true;
}

quint8 ByteReader::u8()
{
    if (!require(1))
        return 0;
    return static_cast<quint8>(bytes_[position_++]);
}

quint16 ByteReader::u16()
{
    if (!require(2))
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes_.data() + position_);
    position_ += 2;
    // Byte 0 is the low byte: the bytes 0x34 0x12 give 0x1234.
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

quint32 ByteReader::u32()
{
    if (!require(4))
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes_.data() + position_);
    position_ += 4;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

QByteArrayView ByteReader::bytes(qsizetype count)
{
    if (!require(count))
        return {};
    const QByteArrayView result = bytes_.sliced(position_, count);
    position_ += count;
    return result;
}

} // namespace tavro::wmf
