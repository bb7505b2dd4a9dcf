#include "raster_picture_file.h"

#include "codecs/cost/declared_picture.h"
#include "codecs/cost/exif_orientation.h"
#include "codecs/cost/raster_decode_cost.h"
#include "codecs/picture_file_bytes.h"
#include "codecs/picture_file_integrity.h"
#include "codecs/srgb_conversion.h"

#include <QBuffer>
#include <QImageReader>

namespace tavro {

namespace {

bool isSupportedFormat(const QByteArray& format)
{
    return format == "jpeg" || format == "bmp" || format == "ico" || format == "gif" ||
           format == "png" || format == "webp" || format == "tiff";
}

// The type of a file whose content Qt's plugins would read, when the plugin is not
// installed: a file of that type is then told apart from one that is no picture.
QString typeWithoutDecoder(QByteArrayView bytes)
{
    if (bytes.size() >= 12 && bytes.first(4) == QByteArrayView("RIFF") &&
        bytes.sliced(8, 4) == QByteArrayView("WEBP"))
        return QStringLiteral("WebP");
    if (bytes.size() >= 4 && (bytes.first(4) == QByteArrayView("II*\0", 4) ||
                              bytes.first(4) == QByteArrayView("MM\0*", 4)))
        return QStringLiteral("TIFF");
    return QString();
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

using Transformations = QImageIOHandler::Transformations;

// How the stored pixels turn upright: as Qt's reader says (JPEG, TIFF), else as the
// EXIF orientation a PNG or WebP declares, which its reader leaves to us.
Transformations uprightTurn(const QImageReader& reader, const QByteArray& format,
                            QByteArrayView bytes)
{
    if (reader.transformation() != QImageIOHandler::TransformationNone)
        return reader.transformation();
    // EXIF's orientations 1 to 8 in Qt's terms: mirror and flip first, then a quarter
    // turn clockwise.
    using T = QImageIOHandler::Transformation;
    static constexpr T byOrientation[] = {
        T::TransformationNone,     T::TransformationNone,
        T::TransformationMirror,   T::TransformationRotate180,
        T::TransformationFlip,     T::TransformationFlipAndRotate90,
        T::TransformationRotate90, T::TransformationMirrorAndRotate90,
        T::TransformationRotate270};
    return byOrientation[declaredExifOrientation(format, bytes)];
}

// The picture turned as `turn` says, where its reader did not turn it itself.
QImage turnedUpright(QImage image, Transformations turn)
{
    const bool mirror = turn & QImageIOHandler::TransformationMirror;
    const bool flip = turn & QImageIOHandler::TransformationFlip;
    if (mirror || flip)
        image = std::move(image).mirrored(mirror, flip);
    if (turn & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// The page of a TIFF that keeps the smallest reduced copy of its picture (stored
// `stored`) still covering `wanted`; 0, the picture itself, when none does.
int coveringReducedPage(QByteArrayView bytes, QSize stored, QSize wanted)
{
    const auto pages = readTiffDirectories(bytes, 16);
    int best = 0;
    const auto area = [](QSize size) { return qint64(size.width()) * size.height(); };
    for (int index = 1; index < int(pages.size()); ++index) {
        const QSize size = pages[size_t(index)].picture.size;
        if (pages[size_t(index)].reduced && copyCovers(size, stored, wanted) &&
            (best == 0 || area(size) < area(pages[size_t(best)].picture.size)))
            best = index;
    }
    return best;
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
    PictureFileBytes read = readPictureFileBytes(file, budget);
    if (!read.error.isEmpty())
        return {{}, {}, read.error};
    QByteArray bytes = std::move(read.bytes);
    DecodeBudget::Grant reading = std::move(read.holding);
    const qint64 fileBytes = bytes.size();

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)));
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        const QString type = typeWithoutDecoder(bytes);
        if (!type.isEmpty())
            return {{}, {}, load_error::decoderMissing(type, "qt6-image-formats-plugins")};
    }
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
    const Transformations turn = uprightTurn(reader, format, bytes);
    const bool turnedByUs = reader.transformation() == QImageIOHandler::TransformationNone &&
                            turn != QImageIOHandler::TransformationNone;
    const bool turned = turn & QImageIOHandler::TransformationRotate90;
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
    // A TIFF may keep reduced copies of its picture beside it: a tile is read from the
    // smallest that covers it.
    QSize readSize = storedSize;
    if (format == "tiff" && !wholePicture) {
        const int page = coveringReducedPage(bytes, storedSize, storedDecodeSize);
        // Qt's TIFF reader finds another page only from the file's start.
        const auto jumpTo = [&](int index) {
            return reader.device()->seek(0) && reader.jumpToImage(index);
        };
        if (page > 0 && jumpTo(page))
            readSize = reader.size();
        if (readSize.isEmpty() || !copyCovers(readSize, storedSize, storedDecodeSize)) {
            if (readSize != storedSize && !jumpTo(0))
                return {{}, naturalSize, load_error::damagedPicture()};
            readSize = storedSize;
        }
    }
    const auto cost = rasterDecodeBytes(format, bytes, readSize, storedDecodeSize);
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
    // The turned copy is made while the decoded one is held: the grant's second copy.
    if (turnedByUs)
        image = turnedUpright(std::move(image), turn);
    // Within the grant, which counts a second copy of the decoded picture: the reader's
    // own buffers are gone by now.
    convertToSrgb(image);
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
