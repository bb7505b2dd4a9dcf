#include "raster_picture_file.h"

#include "codecs/cost/raster_decode_cost.h"
#include "codecs/picture_file_integrity.h"
#include "services/regular_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace tavro {

namespace {

bool isSupportedFormat(const QByteArray& format)
{
    return format == "jpeg" || format == "bmp" || format == "ico" || format == "gif";
}

// An icon file holds several sizes; the largest is the picture.
void chooseLargestIcon(QImageReader& reader)
{
    int best = 0;
    qint64 bestArea = -1;
    for (int index = 0; index < reader.imageCount() && reader.jumpToImage(index); ++index) {
        const QSize size = reader.size();
        if (qint64(size.width()) * size.height() > bestArea) {
            bestArea = qint64(size.width()) * size.height();
            best = index;
        }
    }
    reader.jumpToImage(best);
}

struct Decoded
{
    QImage image;
    QSize naturalSize;
    QString error;
};

// `chooseSize` turns the natural size into the upright size to decode at.
template <typename ChooseSize>
Decoded decodeFile(const QString& path, DecodeBudget& budget, ChooseSize chooseSize)
{
    QFile file;
    if (!openRegularFile(file, path))
        return {{}, {}, load_error::unreadableFile()};
    if (file.size() == 0)
        return {{}, {}, load_error::notAPicture()};

    // Mapped rather than read: the structure check and the decoder see the same bytes
    // without a second copy of a large file.
    QByteArray bytes;
    if (const uchar* mapped = file.map(0, file.size()))
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size());
    else
        bytes = file.readAll();
    if (bytes.size() != file.size())
        return {{}, {}, load_error::unreadableFile()};

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)));
    const QByteArray format = reader.format();
    if (!isSupportedFormat(format))
        return {{}, {}, load_error::notAPicture()};
    if (format == "ico")
        chooseLargestIcon(reader);

    const QSize storedSize = decodedImageSize(format, bytes, reader.size());
    if (!storedSize.isValid() || storedSize.isEmpty()) {
        const bool damaged = !holdsCompletePicture(format, bytes);
        return {{}, {}, damaged ? load_error::damagedPicture() : load_error::notAPicture()};
    }
    // Scaling applies to the stored pixels, before the orientation turns them upright.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize naturalSize = turned ? storedSize.transposed() : storedSize;
    if (exceedsPictureLimits(naturalSize))
        return {{}, naturalSize, load_error::tooLarge()};
    if (!holdsCompletePicture(format, bytes))
        return {{}, naturalSize, load_error::damagedPicture()};

    const QSize decodeSize = chooseSize(naturalSize);
    const QSize storedDecodeSize = turned ? decodeSize.transposed() : decodeSize;
    // Refused before anything is allocated when the decode would cost more than the
    // picture is worth here: a tile or screen image has far less room than an export.
    const bool wholePicture = decodeSize == naturalSize;
    const auto cost = rasterDecodeBytes(format, bytes, storedSize, storedDecodeSize);
    if (!cost || *cost > (wholePicture ? decode_limits::FullBytes : decode_limits::DisplayBytes) ||
        (wholePicture &&
         qint64(naturalSize.width()) * naturalSize.height() > decode_limits::FullPixels))
        return {{}, naturalSize, load_error::tooLarge()};
    const DecodeBudget::Grant grant = budget.acquire(*cost);

    if (decodeSize != naturalSize)
        reader.setScaledSize(storedDecodeSize);
    QImage image = reader.read();
    if (image.isNull())
        return {{}, naturalSize, load_error::damagedPicture()};
    return {std::move(image), naturalSize, {}};
}

} // namespace

PictureLoadResult loadRasterPicture(const QString& path, QSize displaySize, DecodeBudget& budget)
{
    Decoded decoded =
        decodeFile(path, budget, [&](QSize natural) { return coveringSize(natural, displaySize); });
    if (decoded.image.isNull())
        return PictureLoadError{path, decoded.error};
    return Picture::fromFile(decoded.image, decoded.naturalSize, path);
}

} // namespace tavro
