#pragma once

#include "collage/collage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

namespace tavro {

// The collage file: "TAVROCOL", the format's major and minor version (16 bits each, big
// endian), the description as JSON (32-bit length first), then the tiles' pictures,
// each a PNG or JPEG with its 32-bit length. A reader takes every minor version of its
// major one: keys it does not know are passed over.
inline constexpr char CollageMagic[] = "TAVROCOL";
inline constexpr int CollageMajorVersion = 1;
inline constexpr int CollageMinorVersion = 0;
inline const QString CollageSuffix = QStringLiteral("tavro");

// What a collage file may hold before it is refused: it is outside input.
struct CollageLimits
{
    qint64 fileBytes = qint64(1) << 30;
    qint64 descriptionBytes = qint64(64) << 20;
    int tiles = MaxCollageTiles;
    int textChars = 4096; // captions, the title, font names, cell sizes
    int pathChars = 4096;
    qint64 pictureBytes = qint64(4) << 20;
    int pictureSide = 8192; // pixels, either side of a stored tile picture
    qint64 picturePixels = qint64(16) << 20;
};

// Why a collage file cannot be read, in words for the user.
class CollageFileError : public std::runtime_error
{
public:
    explicit CollageFileError(const QString& reason)
        : std::runtime_error(reason.toStdString()), reason_(reason)
    {
    }
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// A tile picture as it is stored: the encoded bytes, kept with the image they came
// from so that saving again writes the same bytes without encoding again.
using EncodedPictureLookup = std::function<QByteArray(const QImage& image)>;

// The file's bytes for `collage`. Photo paths are written as they are in the collage
// (the caller fills in the relative ones); `encoded` gives each tile picture's bytes.
// `origin`, when given, is the user's own file that a collage kept aside belongs to.
QByteArray writeCollage(const Collage& collage, const EncodedPictureLookup& encoded,
                        const QString& origin = QString());

// A collage read from a file; each tile's picture takes its stored image, its source
// the photo's absolute path. `storedBytes[i]` are the bytes tile i's image came from.
struct ReadCollage
{
    Collage collage;
    std::vector<QByteArray> storedBytes;
    QString origin;
};

// Reads a collage file or throws CollageFileError; every number, text and picture is
// checked against `limits` before it is used.
ReadCollage readCollage(const QByteArray& bytes, const CollageLimits& limits = {});

// A tile's image as the file stores it: JPEG when it is opaque and larger than an icon,
// else PNG.
QByteArray encodeTilePicture(const QImage& image);

} // namespace tavro
