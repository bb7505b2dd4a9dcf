#include "raster_picture_file.h"

#include "codecs/cost/raster_decode_cost.h"
#include "codecs/picture_file_integrity.h"

#include <QBuffer>
#include <QImageReader>

#include <optional>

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

// The file's first `size` bytes, read through its handle; fewer when it ends sooner,
// nothing when reading fails.
std::optional<QByteArray> readFileBytes(QFile& file, qint64 size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 step = file.read(bytes.data() + done, size - done);
        if (step < 0)
            return std::nullopt;
        if (step == 0)
            break;
        done += step;
    }
    bytes.truncate(qsizetype(done));
    return bytes;
}

struct Decoded
{
    QImage image;
    QSize naturalSize;
    QString error;
};

// `chooseSize` turns the natural size into the upright size to decode at.
template <typename ChooseSize>
Decoded decodeFile(QFile& file, DecodeBudget& budget, ChooseSize chooseSize)
{
    if (!file.seek(0))
        return {{}, {}, load_error::unreadableFile()};
    const qint64 fileBytes = file.size();
    if (fileBytes == 0)
        return {{}, {}, load_error::notAPicture()};
    if (fileBytes > kMaxRasterFileBytes)
        return {{}, {}, load_error::tooLarge()};

    // Read into memory, never mapped: another program may cut the file short while it
    // is decoded, and a mapped page past the new end would end the program.
    DecodeBudget::Grant reading = budget.acquire(fileBytes);
    std::optional<QByteArray> read = readFileBytes(file, fileBytes);
    if (!read)
        return {{}, {}, load_error::unreadableFile()};
    QByteArray bytes = std::move(*read);
    if (bytes.size() < fileBytes) // cut short meanwhile
        return {{}, {}, load_error::damagedPicture()};

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)));
    const QByteArray format = reader.format();
    if (!isSupportedFormat(format))
        return {{}, {}, load_error::notAPicture()};
    // Reading the headers keeps what a JPEG's metadata holds: refused before it is read.
    if (headersOutOfBounds(format, bytes))
        return {{}, {}, load_error::tooLarge()};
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
    // The file's bytes stay held beside the decode.
    reading.release();
    const DecodeBudget::Grant grant = budget.acquire(*cost + fileBytes);

    if (decodeSize != naturalSize)
        reader.setScaledSize(storedDecodeSize);
    QImage image = reader.read();
    if (image.isNull())
        return {{}, naturalSize, load_error::damagedPicture()};
    return {std::move(image), naturalSize, {}};
}

} // namespace

PictureLoadResult loadRasterPicture(QFile& file, const QString& path, QSize displaySize,
                                    DecodeBudget& budget)
{
    Decoded decoded =
        decodeFile(file, budget, [&](QSize natural) { return coveringSize(natural, displaySize); });
    if (decoded.image.isNull())
        return PictureLoadError{path, decoded.error};
    return Picture::fromFile(decoded.image, decoded.naturalSize, path);
}

} // namespace tavro
