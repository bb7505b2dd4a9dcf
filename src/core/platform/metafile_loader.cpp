#include "metafile_loader.h"

#include "fonts.h"
#include "wmf/wmf_document.h"

#include <QFile>
#include <QtEndian>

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

ParsedMetafile parseMetafile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, load_error::unreadableFile()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, load_error::unreadableFile()};
    auto document = wmf::WmfDocument::parse(bytes);
    if (!document)
        return {std::nullopt, load_error::damagedPicture()};
    document->setFontResolver(resolveFace);
    return {std::move(document), QString()};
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

PictureLoadResult loadMetafile(const QString& path, QSize displaySize)
{
    const ParsedMetafile parsed = parseMetafile(path);
    if (!parsed.document)
        return PictureLoadError{path, parsed.error};
    const QSize naturalSize = parsed.document->naturalSize();
    if (naturalSize.isEmpty())
        return PictureLoadError{path, load_error::notAPicture()};
    if (exceedsPictureLimits(naturalSize))
        return PictureLoadError{path, load_error::tooLarge()};

    const QImage display = parsed.document->toImage(coveringSize(naturalSize, displaySize));
    if (display.isNull())
        return PictureLoadError{path, load_error::tooLarge()}; // no memory for the image
    // Larger renditions are played afresh from the file rather than from a parse kept
    // per tile.
    return Picture::fromFile(display, naturalSize, path);
}

} // namespace tavro
