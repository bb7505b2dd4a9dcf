#pragma once

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <optional>

namespace tavro {

// A TIFF's numbers in the byte order its first two bytes name; a BigTIFF's offsets,
// counts and entries are twice as wide.
struct TiffReader
{
    QByteArrayView bytes;
    bool bigEndian = false;
    bool big = false; // BigTIFF

    bool holds(qint64 at, qint64 length) const
    {
        return at >= 0 && length >= 0 && at <= bytes.size() - length;
    }
    quint16 u16(qint64 at) const
    {
        return bigEndian ? qFromBigEndian<quint16>(bytes.data() + at)
                         : qFromLittleEndian<quint16>(bytes.data() + at);
    }
    quint32 u32(qint64 at) const
    {
        return bigEndian ? qFromBigEndian<quint32>(bytes.data() + at)
                         : qFromLittleEndian<quint32>(bytes.data() + at);
    }
    // An offset or a count: as wide as the file's kind makes it, past any file's size
    // when it would not fit a signed number.
    qint64 wide(qint64 at) const
    {
        if (!big)
            return u32(at);
        const quint64 value = bigEndian ? qFromBigEndian<quint64>(bytes.data() + at)
                                        : qFromLittleEndian<quint64>(bytes.data() + at);
        return qint64(std::min<quint64>(value, std::numeric_limits<qint64>::max()));
    }
    qint64 firstDirectory() const { return wide(big ? 8 : 4); }
    int countBytes() const { return big ? 8 : 2; }
    int entryBytes() const { return big ? 20 : 12; }
    int fieldBytes() const { return big ? 8 : 4; }
    qint64 entryCount(qint64 at) const { return big ? wide(at) : u16(at); }
    qint64 countOf(qint64 entry) const { return wide(entry + 4); }
    qint64 fieldOf(qint64 entry) const { return entry + 4 + fieldBytes(); }
    // An entry's first value, short, long or (in a BigTIFF) eight bytes long, held in
    // the entry itself.
    quint64 value(qint64 entry) const
    {
        switch (u16(entry + 2)) {
        case 3:
            return u16(fieldOf(entry));
        case 16:
            return big ? quint64(wide(fieldOf(entry))) : u32(fieldOf(entry));
        default:
            return u32(fieldOf(entry));
        }
    }
};

// A reader of `bytes` when they begin as a TIFF or a BigTIFF does.
inline std::optional<TiffReader> tiffReader(QByteArrayView bytes)
{
    if (bytes.size() < 8)
        return std::nullopt;
    TiffReader tiff{bytes, bytes.first(2) == QByteArrayView("MM")};
    if (!tiff.bigEndian && bytes.first(2) != QByteArrayView("II"))
        return std::nullopt;
    tiff.big = tiff.u16(2) == 43;
    if (tiff.big ? bytes.size() < 16 || tiff.u16(4) != 8 : tiff.u16(2) != 42)
        return std::nullopt;
    return tiff;
}

} // namespace tavro
