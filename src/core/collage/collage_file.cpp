/*
 * Writes and reads the collage file. The file is an 8-byte magic, big-endian 16-bit major and
 * minor versions, a 32-bit length, a compact JSON description, a 32-bit picture count, and then
 * each picture's 32-bit length and bytes. Tiles refer to pictures by their index in that list,
 * with -1 for none. readCollage checks the framing against CollageLimits first, then reads every
 * JSON field through Reader, which throws a CollageFileError naming the field. Decoding the
 * pictures side by side comes last. Field names written by the JSON helpers must match those
 * Reader reads.
 */
#include "collage_file.h"

#include "base/side_by_side.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

namespace tavro {
namespace {

constexpr int MagicLength = 8;
// Magic, major version, minor version and description length: 8 + 2 + 2 + 4 = 16 bytes before the
// JSON.
constexpr int HeaderLength = MagicLength + 2 + 2 + 4;
// Twips beyond this are no place on any sheet: a tile row of 32767 tiles stays far below.
constexpr double TwipsLimit = 1e9;

QString key(const char* name)
{
    // Field names are plain ASCII, so a Latin-1 conversion is exact.
    return QString::fromLatin1(name);
}

// --- writing -------------------------------------------------------------------------

QJsonObject boxJson(const QRectF& box)
{
    // The same four names serve tiles, labels and the sheet, and Reader::box reads them back.
    return {{key("left"), box.x()},
            {key("top"), box.y()},
            {key("width"), box.width()},
            {key("height"), box.height()}};
}

QJsonObject lookJson(const LabelLook& look)
{
    // Mirrors Reader::look. A name changed here must change there as well.
    QJsonObject out = boxJson(look.box);
    out[key("visible")] = look.visible;
    out[key("text")] = look.text;
    out[key("font")] = look.font.name;
    out[key("fontSize")] = look.font.size;
    out[key("bold")] = look.font.bold;
    out[key("back")] = look.backColour;
    out[key("fore")] = look.foreColour;
    out[key("opaque")] = look.opaque;
    out[key("bordered")] = look.bordered;
    out[key("sizedToText")] = look.sizedToText;
    return out;
}

void appendBigEndian32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// --- reading -------------------------------------------------------------------------

class Reader
{
public:
    // Keeps a reference, so the limits must outlive the Reader.
    Reader(const CollageLimits& limits) : limits_(limits) {}

    const QJsonValue& field(const QJsonObject& object, const char* name)
    {
        const auto found = object.constFind(key(name));
        if (found == object.constEnd())
            throw CollageFileError(QStringLiteral("「%1」がありません。").arg(key(name)));
        // The value is held in a member so the returned reference stays valid. The next field()
        // call overwrites it.
        value_ = *found;
        return value_;
    }
    QJsonObject object(const QJsonObject& from, const char* name)
    {
        const QJsonValue& value = field(from, name);
        if (!value.isObject())
            throw wrongKind(name);
        return value.toObject();
    }
    QJsonArray array(const QJsonObject& from, const char* name)
    {
        const QJsonValue& value = field(from, name);
        if (!value.isArray())
            throw wrongKind(name);
        return value.toArray();
    }
    double number(const QJsonObject& from, const char* name, double low, double high)
    {
        const QJsonValue& value = field(from, name);
        // Anything that is not a number gives NaN and fails the check. Both bounds are inclusive.
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || !std::isfinite(number) || number < low || number > high)
            throw CollageFileError(QStringLiteral("「%1」の値が範囲外です。").arg(key(name)));
        return number;
    }
    int integer(const QJsonObject& from, const char* name, int low, int high)
    {
        const double value = number(from, name, low, high);
        // Rejects fractions, so 3.5 fails while 1e3 reads as 1000. The cast is in range because
        // number() already checked the bounds.
        if (value != std::floor(value))
            throw CollageFileError(QStringLiteral("「%1」が整数ではありません。").arg(key(name)));
        return static_cast<int>(value);
    }
    double twips(const QJsonObject& from, const char* name)
    {
        return number(from, name, -TwipsLimit, TwipsLimit);
    }
    Colour colour(const QJsonObject& from, const char* name)
    {
        // The upper bound is the largest 24-bit RGB value.
        return integer(from, name, NoColour, 0xFFFFFF);
    }
    bool flag(const QJsonObject& from, const char* name)
    {
        const QJsonValue& value = field(from, name);
        if (!value.isBool())
            throw wrongKind(name);
        return value.toBool();
    }
    QString text(const QJsonObject& from, const char* name, int limit)
    {
        const QJsonValue& value = field(from, name);
        if (!value.isString())
            throw wrongKind(name);
        QString text = value.toString();
        // The limit counts UTF-16 code units, as QString::size does.
        if (text.size() > limit)
            throw CollageFileError(QStringLiteral("「%1」の文字列が長すぎます。").arg(key(name)));
        return text;
    }
    QString text(const QJsonObject& from, const char* name)
    {
        return text(from, name, limits_.textChars);
    }
    QString path(const QJsonObject& from, const char* name)
    {
        return text(from, name, limits_.pathChars);
    }

    QRectF box(const QJsonObject& from)
    {
        // Left and top may be negative. Width and height run from 0 to TwipsLimit.
        return QRectF(twips(from, "left"), twips(from, "top"), number(from, "width", 0, TwipsLimit),
                      number(from, "height", 0, TwipsLimit));
    }
    LabelLook look(const QJsonObject& from)
    {
        LabelLook look;
        look.box = box(from);
        look.visible = flag(from, "visible");
        look.text = text(from, "text");
        look.font.name = text(from, "font");
        // Any value in range is accepted, fractions included, because it is read as a number and
        // not an integer.
        look.font.size = number(from, "fontSize", 1, 1638);
        look.font.bold = flag(from, "bold");
        look.backColour = colour(from, "back");
        look.foreColour = colour(from, "fore");
        look.opaque = flag(from, "opaque");
        look.bordered = flag(from, "bordered");
        look.sizedToText = flag(from, "sizedToText");
        return look;
    }

    const CollageLimits& limits() const { return limits_; }

private:
    static CollageFileError wrongKind(const char* name)
    {
        return CollageFileError(QStringLiteral("「%1」の形式が違います。").arg(key(name)));
    }

    const CollageLimits& limits_;
    QJsonValue value_;
};

QImage decodeStored(const QByteArray& bytes, const CollageLimits& limits)
{
    const char* format = nullptr;
    // The format is chosen from the leading bytes. Anything else is refused before a reader is
    // made.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (bytes.startsWith("\xFF\xD8\xFF"))
        format = "jpeg";
    else
        throw CollageFileError(QStringLiteral("写真の画像が PNG でも JPEG でもありません。"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // No orientation is applied, so the decoded image keeps the size the header reports, and the
    // comparison below holds for sound files.
    reader.setAutoTransform(false);
    // Read from the header without decoding the pixels, so the limits are checked before anything
    // large is allocated. The pixel product is formed in 64 bits, because 65536 × 65536 would
    // overflow an int.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > limits.pictureSide ||
        size.height() > limits.pictureSide ||
        qint64(size.width()) * size.height() > limits.picturePixels)
        throw CollageFileError(QStringLiteral("写真の画像の大きさが範囲外です。"));
    QImage image = reader.read();
    // A decode that fails, or yields a different size, means the data are corrupt.
    if (image.isNull() || image.size() != size)
        throw CollageFileError(QStringLiteral("写真の画像が壊れています。"));
    return image;
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    // The caller must have checked that four bytes remain at `at`.
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Each tile's stored picture decoded side by side, each kept as its picture at once (the
// decoder's wider pixels go with it); the first tile's failure is the one told.
void decodePictures(ReadCollage& read, const CollageLimits& limits)
{
    std::vector<CollageTile>& tiles = read.collage.tiles;
    // One slot per tile, so parallel tasks never write the same place.
    std::vector<std::optional<QString>> failures(tiles.size());
    runSideBySide(tiles.size(), 16, [&](size_t i) {
        // Tiles without a stored picture have empty bytes and are skipped.
        if (read.storedBytes[i].isEmpty())
            return;
        try {
            const QImage image = decodeStored(read.storedBytes[i], limits);
            const PhotoFile& photo = tiles[i].photo;
            const Picture decoded = Picture::fromFile(image, photo.naturalSize, photo.absolutePath);
            // Smaller than the photo, it is a tile's picture: kept as the bytes it came in.
            tiles[i].picture = decoded.isFullResolution()
                                   ? decoded
                                   : Picture::fromCompact(CompactImage::fromEncoded(
                                                              read.storedBytes[i], image.size()),
                                                          photo.naturalSize, photo.absolutePath);
        } catch (const CollageFileError& error) {
            failures[i] = error.reason();
        }
    });
    // The first failure in tile order is the one thrown, whatever order the threads finished in.
    for (const std::optional<QString>& failure : failures) {
        if (failure)
            throw CollageFileError(*failure);
    }
}

template <class Entry> void checkAscending(const std::vector<Entry>& entries, const char* what)
{
    for (size_t i = 1; i < entries.size(); ++i) {
        // Numbers must rise strictly, so duplicates fail. For example, 1, 3, 3 is refused, while
        // gaps such as 1, 3, 7 are allowed.
        if (entries[i].number <= entries[i - 1].number)
            throw CollageFileError(QStringLiteral("%1の番号が重複しているか順不同です。")
                                       .arg(QString::fromUtf8(what)));
    }
}

} // namespace

QByteArray encodeTilePicture(const QImage& image)
{
    return CompactImage::encode(image).bytes();
}

QByteArray writeCollage(const Collage& collage, const EncodedPictureLookup& encoded,
                        const QString& origin)
{
    std::vector<QByteArray> pictures;
    QJsonArray tiles;
    for (const CollageTile& tile : collage.tiles) {
        QJsonObject entry = boxJson(tile.box);
        entry[key("number")] = tile.number;
        entry[key("visible")] = tile.visible;
        entry[key("stretch")] = tile.stretch;
        entry[key("framed")] = tile.framed;
        entry[key("z")] = tile.z;
        // Stays -1 when the tile has no picture or its bytes come back empty.
        int picture = -1;
        if (!tile.picture.isNull()) {
            // A tile keeping its picture compressed keeps it as the file stores it.
            const CompactImage& compact = tile.picture.compact();
            // Compact pictures are written as the bytes they keep. Full pictures come from the
            // lookup.
            QByteArray bytes = compact.isNull() ? encoded(tile.picture.image()) : compact.bytes();
            if (!bytes.isEmpty()) {
                // Pictures are numbered in tile order, and each stored picture belongs to exactly
                // one tile, which the reader requires.
                picture = static_cast<int>(pictures.size());
                pictures.push_back(std::move(bytes));
            }
        }
        entry[key("picture")] = picture;
        const PhotoFile& photo = tile.photo;
        // JSON numbers are doubles. Size and time stay exact up to 2^53, above the ±9e15 the
        // reader accepts.
        entry[key("photo")] = QJsonObject{
            {key("absolute"), photo.absolutePath},     {key("relative"), photo.relativePath},
            {key("size"), double(photo.size)},         {key("modified"), double(photo.modifiedMs)},
            {key("width"), photo.naturalSize.width()}, {key("height"), photo.naturalSize.height()}};
        tiles.append(entry);
    }
    QJsonArray captions;
    for (const CollageCaption& caption : collage.captions) {
        QJsonObject entry = lookJson(caption.look);
        entry[key("number")] = caption.number;
        entry[key("z")] = caption.z;
        captions.append(entry);
    }
    QJsonObject title = lookJson(collage.title);
    title[key("z")] = collage.titleZ;
    title[key("shown")] = collage.titleShown;
    QJsonObject sheet = boxJson(collage.sheet);
    sheet[key("colour")] = collage.sheetColour;
    sheet[key("windowColour")] = collage.windowColour;
    sheet[key("stripColour")] = collage.stripColour;
    sheet[key("viewerColour")] = collage.viewerColour;
    QJsonObject menus;
    for (const auto& [array, ticked] : collage.menuTicks)
        menus[array] = ticked;
    const QJsonObject options{{key("cellWidth"), collage.cellWidth},
                              {key("cellHeight"), collage.cellHeight},
                              {key("captionKind"), collage.captionKind},
                              {key("spacingMode"), collage.spacingMode},
                              {key("maxid"), collage.maxid},
                              {key("rowLimit"), collage.rowLimit},
                              {key("lowestBottom"), collage.lowestBottom},
                              {key("tileFramed"), collage.tileFramed},
                              {key("captionTemplate"), lookJson(collage.captionTemplate)},
                              {key("menus"), menus}};
    QJsonObject description{{key("sheet"), sheet},
                            {key("tiles"), tiles},
                            {key("captions"), captions},
                            {key("title"), title},
                            {key("options"), options}};
    // Omitted when empty. The reader treats a missing origin as empty.
    if (!origin.isEmpty())
        description[key("origin")] = origin;
    const QByteArray json = QJsonDocument(description).toJson(QJsonDocument::Compact);

    QByteArray out;
    // The binary frame: header, description, then the pictures in index order.
    out.append(CollageMagic, MagicLength);
    char versions[4];
    qToBigEndian<quint16>(CollageMajorVersion, versions);
    qToBigEndian<quint16>(CollageMinorVersion, versions + 2);
    out.append(versions, 4);
    appendBigEndian32(out, quint32(json.size()));
    out.append(json);
    appendBigEndian32(out, quint32(pictures.size()));
    for (const QByteArray& picture : pictures) {
        appendBigEndian32(out, quint32(picture.size()));
        out.append(picture);
    }
    return out;
}

ReadCollage readCollage(const QByteArray& bytes, const CollageLimits& limits)
{
    if (bytes.size() > limits.fileBytes)
        throw CollageFileError(QStringLiteral("ファイルが大きすぎます。"));
    // Too short for a header, or a wrong magic, is not a collage file.
    if (bytes.size() < HeaderLength || std::memcmp(bytes.constData(), CollageMagic, MagicLength))
        throw CollageFileError(QStringLiteral("組写真のファイルではありません。"));
    // Only the major version has to match. The minor version is not checked on reading.
    const int major = qFromBigEndian<quint16>(bytes.constData() + MagicLength);
    if (major != CollageMajorVersion)
        throw CollageFileError(
            QStringLiteral("このバージョンでは読めない形式です（%1 版）。").arg(major));
    const qint64 jsonLength = bigEndian32(bytes, MagicLength + 4);
    // The length is held in 64 bits so the comparison cannot wrap. It must fit both the limit and
    // the bytes left after the header.
    if (jsonLength > limits.descriptionBytes || jsonLength > bytes.size() - HeaderLength)
        throw CollageFileError(QStringLiteral("ファイルが途中で切れています。"));
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(bytes.mid(HeaderLength, jsonLength), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw CollageFileError(QStringLiteral("内容の記述が壊れています。"));

    // The stored pictures, each checked against the limits before it is decoded.
    qsizetype at = HeaderLength + jsonLength;
    if (bytes.size() - at < 4)
        throw CollageFileError(QStringLiteral("ファイルが途中で切れています。"));
    const qint64 pictureCount = bigEndian32(bytes, at);
    at += 4;
    // No more pictures than tiles are allowed, since each tile holds at most one picture.
    if (pictureCount > limits.tiles)
        throw CollageFileError(QStringLiteral("写真が多すぎます。"));
    std::vector<QByteArray> stored;
    for (qint64 i = 0; i < pictureCount; ++i) {
        if (bytes.size() - at < 4)
            throw CollageFileError(QStringLiteral("ファイルが途中で切れています。"));
        const qint64 length = bigEndian32(bytes, at);
        at += 4;
        // Checked against the limit and then against the bytes left, before any copy is made.
        if (length > limits.pictureBytes)
            throw CollageFileError(QStringLiteral("写真の画像が大きすぎます。"));
        if (length > bytes.size() - at)
            throw CollageFileError(QStringLiteral("ファイルが途中で切れています。"));
        stored.push_back(bytes.mid(at, length));
        at += length;
    }
    // The frame must end exactly at the end of the file.
    if (at != bytes.size())
        throw CollageFileError(QStringLiteral("ファイルの終わりに余分なデータがあります。"));

    Reader read(limits);
    const QJsonObject root = document.object();
    ReadCollage result;
    Collage& collage = result.collage;

    const QJsonObject sheet = read.object(root, "sheet");
    collage.sheet = read.box(sheet);
    collage.sheetColour = read.colour(sheet, "colour");
    collage.windowColour = read.colour(sheet, "windowColour");
    collage.stripColour = read.colour(sheet, "stripColour");
    collage.viewerColour = read.colour(sheet, "viewerColour");

    // Bounds the stacking place of tiles, captions and the title. With limits.tiles = 100 it is
    // 203.
    const int zLimit = 2 * limits.tiles + 3;
    const QJsonArray tiles = read.array(root, "tiles");
    if (tiles.size() > limits.tiles)
        throw CollageFileError(QStringLiteral("写真が多すぎます。"));
    // Tracks which stored pictures are taken, so that one picture cannot be claimed by two tiles.
    std::vector<bool> pictureUsed(stored.size(), false);
    for (const QJsonValue& value : tiles) {
        if (!value.isObject())
            throw CollageFileError(QStringLiteral("写真の記述が壊れています。"));
        const QJsonObject entry = value.toObject();
        CollageTile tile;
        tile.number = read.integer(entry, "number", 1, MaxCollageTiles);
        tile.box = read.box(entry);
        tile.visible = read.flag(entry, "visible");
        tile.stretch = read.flag(entry, "stretch");
        tile.framed = read.flag(entry, "framed");
        tile.z = read.integer(entry, "z", 0, zLimit);
        const QJsonObject photo = read.object(entry, "photo");
        tile.photo.absolutePath = read.path(photo, "absolute");
        tile.photo.relativePath = read.path(photo, "relative");
        // -1 is allowed for an unknown size.
        tile.photo.size = qint64(read.number(photo, "size", -1, 9e15));
        tile.photo.modifiedMs = qint64(read.number(photo, "modified", -9e15, 9e15));
        tile.photo.naturalSize = QSize(read.integer(photo, "width", 0, 1 << 20),
                                       read.integer(photo, "height", 0, 1 << 20));
        // The index runs from -1 to the last stored picture. With no pictures stored, only -1 is
        // accepted.
        const int picture = read.integer(entry, "picture", -1, int(stored.size()) - 1);
        QByteArray pictureBytes;
        if (picture >= 0) {
            if (pictureUsed[picture])
                throw CollageFileError(QStringLiteral("写真の画像が二つの写真に使われています。"));
            pictureUsed[picture] = true;
            // A tile with a picture must have a natural size, because building its picture
            // requires one.
            if (tile.photo.naturalSize.isEmpty())
                throw CollageFileError(QStringLiteral("写真の大きさがありません。"));
            pictureBytes = stored[picture];
        }
        collage.tiles.push_back(std::move(tile));
        // Stays parallel to tiles, with empty bytes for a tile without a picture.
        result.storedBytes.push_back(std::move(pictureBytes));
    }
    // Checked once all tiles are read, so a duplicate is found wherever it is in the list.
    checkAscending(collage.tiles, "写真");

    const QJsonArray captions = read.array(root, "captions");
    if (captions.size() > limits.tiles)
        throw CollageFileError(QStringLiteral("見出しが多すぎます。"));
    for (const QJsonValue& value : captions) {
        if (!value.isObject())
            throw CollageFileError(QStringLiteral("見出しの記述が壊れています。"));
        const QJsonObject entry = value.toObject();
        CollageCaption caption;
        caption.number = read.integer(entry, "number", 1, MaxCollageTiles);
        caption.z = read.integer(entry, "z", 0, zLimit);
        caption.look = read.look(entry);
        collage.captions.push_back(std::move(caption));
    }
    checkAscending(collage.captions, "見出し");

    const QJsonObject title = read.object(root, "title");
    collage.title = read.look(title);
    collage.titleZ = read.integer(title, "z", 0, zLimit);
    collage.titleShown = read.flag(title, "shown");

    const QJsonObject options = read.object(root, "options");
    collage.cellWidth = read.text(options, "cellWidth");
    collage.cellHeight = read.text(options, "cellHeight");
    collage.captionKind = read.integer(options, "captionKind", 0, 6);
    collage.spacingMode = read.integer(options, "spacingMode", 0, 1);
    collage.maxid = read.integer(options, "maxid", 0, MaxCollageTiles);
    collage.rowLimit = read.twips(options, "rowLimit");
    collage.lowestBottom = read.twips(options, "lowestBottom");
    collage.tileFramed = read.flag(options, "tileFramed");
    collage.captionTemplate = read.look(read.object(options, "captionTemplate"));
    const QJsonObject menus = read.object(options, "menus");
    // Only the known menu arrays are read, and any others in the file are ignored. Ticks must be
    // within -1 to 15.
    for (const QString& array : collageMenuArrays()) {
        // A menu the writer did not know keeps its tick.
        if (menus.contains(array))
            collage.menuTicks[array] = read.integer(menus, array.toLatin1().constData(), -1, 15);
    }

    // The origin is optional and stays empty when absent.
    if (root.contains(key("origin")))
        result.origin = read.path(root, "origin");

    // Both lists are ascending by now, so their last entries hold the highest numbers.
    const int highest = std::max(collage.tiles.empty() ? 0 : collage.tiles.back().number,
                                 collage.captions.empty() ? 0 : collage.captions.back().number);
    // maxid must be at least the highest number in use. Tiles up to 12 with maxid 10 are refused.
    if (collage.maxid < highest)
        throw CollageFileError(QStringLiteral("写真の番号が最大番号を超えています。"));
    // The costly part last, once everything else is known to be sound.
    decodePictures(result, limits);
    return result;
}

} // namespace tavro
