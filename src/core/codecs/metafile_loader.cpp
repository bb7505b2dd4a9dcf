#include "metafile_loader.h"

#include "codecs/wmf/wmf_document.h"
#include "text/fonts.h"

#include <QFile>
#include <QtEndian>

#include <variant>

namespace tavro {
namespace {

// Faces the system does not know still draw their text, in a Japanese gothic.
QString resolveFace(const QString& faceName)
{
    return FontCatalog::installedFamily(faceName).value_or(QStringLiteral("IPAGothic"));
}

struct ParsedMetafile
{
    std::optional<wmf::WmfDocument> document;
    QString error; // a load_error reason when there is no document
};

ParsedMetafile parseMetafile(QFile& file, DecodeBudget& budget)
{
    if (!file.seek(0))
        return {std::nullopt, load_error::unreadableFile()};
    const qint64 size = file.size();
    if (size > wmf::limits::MaxFileBytes)
        return {std::nullopt, load_error::tooLarge()};
    // What the records and the bitmaps they unpack may take, held before they are made.
    const DecodeBudget::Grant grant = budget.acquire(wmf::WmfDocument::parseBytesBound(size));
    // No more than was measured, should another program make the file grow meanwhile.
    const QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, load_error::unreadableFile()};
    wmf::Refusal refusal = wmf::Refusal::Malformed;
    auto document = wmf::WmfDocument::parse(bytes, nullptr, &refusal);
    if (!document) {
        switch (refusal) {
        case wmf::Refusal::TooLarge:
            return {std::nullopt, load_error::tooLarge()};
        case wmf::Refusal::TooComplex:
            return {std::nullopt, load_error::tooComplex()};
        case wmf::Refusal::Malformed:
            break;
        }
        return {std::nullopt, load_error::damagedPicture()};
    }
    document->setFontResolver(resolveFace);
    return {std::move(document), QString()};
}

// The document drawn at `size`, or why not. A drawing that outruns its time or its
// rasterizing is stopped and the file reported as too complex to draw.
std::variant<QImage, QString> renderMetafile(const wmf::WmfDocument& document, QSize size,
                                             DecodeBudget& budget, bool printed = false)
{
    const QSize natural = document.naturalSize();
    const qint64 pixels = qint64(size.width()) * size.height();
    // The image drawn, and the compact copy the picture keeps of it.
    const qint64 imageBytes = pixels * 8;
    const bool wholePicture = size == natural || printed;
    if (wholePicture ? (pixels > decode_limits::FullPixels || imageBytes > decode_limits::FullBytes)
                     : imageBytes > decode_limits::DisplayBytes)
        return load_error::tooLarge();
    const DecodeBudget::Grant grant = budget.acquire(document.heldBytes() + imageBytes);
    bool stopped = false;
    QImage image = document.toImage(size, &stopped);
    if (image.isNull())
        return stopped ? load_error::tooComplex() : load_error::tooLarge();
    return image;
}

} // namespace

bool looksLikeMetafile(QByteArrayView head)
{
    if (head.size() < 6)
        return false;
    const auto word = [&](int at) { return qFromLittleEndian<quint16>(head.data() + at); };
    if (qFromLittleEndian<quint32>(head.data()) == 0x9AC6CDD7u)
        return true;
    return (word(0) == 1 || word(0) == 2) && word(2) == 9 &&
           (word(4) == 0x0100 || word(4) == 0x0300);
}

PictureLoadResult loadMetafile(QFile& file, const QString& path, QSize displaySize,
                               DecodeBudget& budget, MetafileReach reach)
{
    const ParsedMetafile parsed = parseMetafile(file, budget);
    if (!parsed.document)
        return PictureLoadError{path, parsed.error};
    const QSize naturalSize = parsed.document->naturalSize();
    if (naturalSize.isEmpty())
        return PictureLoadError{path, load_error::notAPicture()};
    if (exceedsPictureLimits(naturalSize))
        return PictureLoadError{path, load_error::tooLarge()};

    const QSize size = reach == MetafileReach::BeyondNatural
                           ? scaledToCover(naturalSize, displaySize)
                           : coveringSize(naturalSize, displaySize);
    if (exceedsPictureLimits(size))
        return PictureLoadError{path, load_error::tooLarge()};
    auto display = renderMetafile(*parsed.document, size, budget);
    if (const auto* reason = std::get_if<QString>(&display))
        return PictureLoadError{path, *reason};
    // Larger renditions are played afresh from the file rather than from a parse kept
    // per tile.
    return Picture::fromFile(std::get<QImage>(display), naturalSize, path, PictureKind::Drawing);
}

PictureLoadResult playMetafileAt(QFile& file, const QString& path, QSize size, DecodeBudget& budget)
{
    const ParsedMetafile parsed = parseMetafile(file, budget);
    if (!parsed.document)
        return PictureLoadError{path, parsed.error};
    const QSize naturalSize = parsed.document->naturalSize();
    if (naturalSize.isEmpty() || size.isEmpty())
        return PictureLoadError{path, load_error::notAPicture()};
    if (exceedsPictureLimits(naturalSize) || exceedsPictureLimits(size))
        return PictureLoadError{path, load_error::tooLarge()};
    auto played = renderMetafile(*parsed.document, size, budget, true);
    if (const auto* reason = std::get_if<QString>(&played))
        return PictureLoadError{path, *reason};
    return Picture::fromFile(std::get<QImage>(played), naturalSize, path, PictureKind::Drawing);
}

} // namespace tavro
