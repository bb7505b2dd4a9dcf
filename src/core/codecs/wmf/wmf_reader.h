#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace tavro::wmf {

// Little-endian reader over untrusted bytes. Reads past the end return zero and
// leave the reader failed for good, so a decoder can read a whole record and check
// ok() once at the end.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    quint8 u8();
    quint16 u16();
    qint16 i16() { return static_cast<qint16>(u16()); }
    quint32 u32();
    qint32 i32() { return static_cast<qint32>(u32()); }

    // The next `count` bytes; empty and failed when fewer remain.
    QByteArrayView bytes(qsizetype count);
    void skip(qsizetype count) { bytes(count); }

    // Everything not read yet.
    QByteArrayView rest() const { return bytes_.sliced(position_); }
    qsizetype remaining() const { return bytes_.size() - position_; }
    qsizetype position() const { return position_; }
    bool ok() const { return ok_; }

    // Whether `count` more bytes are there; fails the reader when not.
    bool require(qsizetype count);

private:
    QByteArrayView bytes_;
    qsizetype position_ = 0;
    bool ok_ = true;
};

} // namespace tavro::wmf
