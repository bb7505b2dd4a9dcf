#pragma once

// Little builders of file bytes for tests and fixture generators: words, records and
// headers of metafiles, bitmap headers.

#include <QByteArray>

#include <initializer_list>

namespace tavro::test {

inline QByteArray le16(int value)
{
    const auto v = quint16(value);
    QByteArray bytes;
    bytes.append(char(v & 0xFF));
    bytes.append(char(v >> 8));
    return bytes;
}

inline QByteArray le32(quint32 value)
{
    return le16(int(value & 0xFFFF)) + le16(int(value >> 16));
}

inline QByteArray words(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += le16(value);
    return bytes;
}

// One metafile record: size in words, function, parameters padded to a word.
inline QByteArray wmfRecord(quint16 function, QByteArray parameters)
{
    if (parameters.size() % 2)
        parameters += '\0';
    return le32(quint32(3 + parameters.size() / 2)) + le16(function) + parameters;
}

inline QByteArray wmfHeader(int objects = 4)
{
    return words({1, 9, 0x0300}) + le32(0) + le16(objects) + le32(0) + le16(0);
}

inline QByteArray wmfEnd()
{
    return wmfRecord(0x0000, {});
}

inline QByteArray wmfPlaceable(int right, int bottom, int inch, int checksum = 0)
{
    return le32(0x9AC6CDD7) + words({0, 0, 0, right, bottom, inch}) + le32(0) + le16(checksum);
}

inline QByteArray wmfFile(const QByteArray& records, int objects = 4)
{
    return wmfHeader(objects) + records + wmfEnd();
}

// A 100 x 100 window so the file has a frame, then the records given.
inline QByteArray wmfDrawing(const QByteArray& records, int objects = 4)
{
    return wmfFile(wmfRecord(0x020C, words({100, 100})) + records, objects);
}

// A bitmap information header.
inline QByteArray dibHeader(int width, int height, int bitCount, quint32 compression = 0,
                            quint32 colorsUsed = 0, quint32 headerSize = 40)
{
    return le32(headerSize) + le32(quint32(width)) + le32(quint32(height)) + words({1, bitCount}) +
           le32(compression) + le32(0) + le32(0) + le32(0) + le32(colorsUsed) + le32(0);
}

// A StretchDib of the bitmap's (x, y, width, height) onto (0, 0, 10, 10).
inline QByteArray stretchDib(const QByteArray& bitmap, int width = 1, int height = 1, int x = 0,
                             int y = 0, quint32 rop = 0x00CC0020)
{
    return wmfRecord(0x0F43, le32(rop) + words({0, height, width, y, x, 10, 10, 0, 0}) + bitmap);
}

} // namespace tavro::test
