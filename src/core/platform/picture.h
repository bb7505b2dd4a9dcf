#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace tavro {

class PictureData;

// A picture as the program's elements hold it: its natural size (the upright image's
// size in pixels), where it came from, and pixels on demand. Copies share one
// decoded image. A picture loaded for display keeps only a display-sized image; the
// full resolution is decoded again from its file when an export, the viewer or the
// clipboard asks for it, so hundreds of large photos never each keep a full copy.
class Picture
{
public:
    // Decodes the picture's source again at an upright size (null: natural size);
    // returns a null image when the source can no longer be read. Called from any
    // thread.
    using Redecoder = std::function<QImage(QSize)>;

    Picture() = default; // the empty picture

    static Picture fromImage(const QImage& image, const QString& source);

    // A picture decoded from a file at display scale. `redecode` brings back larger
    // images; without it the display image is all there is.
    static Picture fromDecoded(const QImage& displayImage, QSize naturalSize, const QString& source,
                               Redecoder redecode);

    bool isNull() const { return !data_; }
    QSize naturalSize() const;
    QString source() const;

    // Height divided by width of the natural size; 0 for an empty picture.
    double aspectRatio() const;

    // An image at least `minimum` large where the natural size allows it, cheap after
    // the first call. A null size asks for the image that is already decoded.
    QImage displayImage(QSize minimum = QSize()) const;

    // The full-resolution image, decoded on demand and not kept.
    QImage fullImage() const;

    bool operator==(const Picture& other) const { return data_ == other.data_; }

    explicit Picture(std::shared_ptr<const PictureData> data) : data_(std::move(data)) {}
    const PictureData* data() const { return data_.get(); }

private:
    std::shared_ptr<const PictureData> data_;
};

// The smallest size with the aspect ratio of `naturalSize` that covers `displaySize`
// in both dimensions, never larger than `naturalSize`. A dimension of `displaySize`
// that is not positive places no demand; a null or invalid one gives the natural size.
QSize coveringSize(QSize naturalSize, QSize displaySize);

// The image in the layout pictures keep: RGB888 when opaque, premultiplied ARGB32
// only when some pixel is not.
QImage compactImage(const QImage& image);

} // namespace tavro
