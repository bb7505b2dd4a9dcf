#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tavro {

// An image held compressed, as a tile keeps its sheet-size picture: JPEG at quality 90
// for photos (about a twelfth of the decoded bytes, and within a few levels of each pixel
// on average), PNG for pictures with transparency and for small ones, which cost no more
// as PNG and come back exactly. The bytes are those the collage file stores, so a tile
// read from one or saved to one is never encoded again. Copies share the bytes.
class CompactImage
{
public:
    CompactImage() = default;

    // Encodes `image`; null when it cannot be encoded. Any thread.
    static CompactImage encode(const QImage& image);
    // Takes bytes already encoded as `encode` does (a JPEG or PNG of `size`), as a
    // collage file keeps them. The caller has checked that they decode to that size.
    static CompactImage fromEncoded(QByteArray bytes, QSize size);

    bool isNull() const { return bytes_.isEmpty(); }
    QSize size() const { return size_; }
    const QByteArray& bytes() const { return bytes_; }
    // What a decode of it takes: compactImage's layout, RGB888 or premultiplied ARGB32.
    qint64 decodedBytes() const;

    // The pixels in the layout pictures keep; null when the bytes do not decode to the
    // size they were made at. Any thread.
    QImage decode() const;

private:
    CompactImage(QByteArray bytes, QSize size, bool transparent)
        : bytes_(std::move(bytes)), size_(size), transparent_(transparent)
    {
    }

    QByteArray bytes_;
    QSize size_;
    bool transparent_ = false;
};

} // namespace tavro
