/*
 * Builds HEIC and AVIF test files by running heif-enc on a PNG, then edits the encoded bytes in
 * place. The edits lie about the declared size or add a rotation, without encoding again. The box
 * helpers read big-endian sizes and walk sibling boxes. withHeifRotation uses them to find the
 * metadata boxes, insert a rotation property and its association, and then grow each enclosing
 * box's size. It also shifts every file offset in the item locations by the bytes inserted.
 */
#include "heif_files.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

namespace tavro::test {

namespace {

// Empty when heif-enc is not on the PATH; both heifEncoderAvailable and heifEncoded decide by
// that.
QString encoderPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("heif-enc"));
}

quint32 be32At(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

void addTo32(QByteArray& bytes, qsizetype at, qint64 delta)
{
    // The sum wraps modulo 2^32, so a negative delta shrinks the field.
    qToBigEndian<quint32>(quint32(be32At(bytes, at) + delta), bytes.data() + at);
}

// Where the box of this type starts among the boxes in [from, to); -1 if none.
qsizetype findBox(const QByteArray& bytes, qsizetype from, qsizetype to, const char* type)
{
    // Steps from box to box by each one's 32-bit size. A size below 8 stops the walk, which also
    // covers the size-0 and size-1 forms that this walk does not read.
    for (qsizetype at = from; at + 8 <= to;) {
        const qsizetype size = be32At(bytes, at);
        if (size < 8)
            return -1;
        if (bytes.mid(at + 4, 4) == type)
            return at;
        at += size;
    }
    return -1;
}

qsizetype boxEnd(const QByteArray& bytes, qsizetype box)
{
    return box + be32At(bytes, box);
}

quint64 readNumber(const QByteArray& bytes, qsizetype at, int size)
{
    quint64 value = 0;
    // Big-endian over `size` bytes; a size of 0 gives 0, which is how absent fields (base offset
    // or index of size 0) read.
    for (int i = 0; i < size; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

void writeNumber(QByteArray& bytes, qsizetype at, int size, quint64 value)
{
    // Only the low `size` bytes are kept, so a value too wide for the field loses its high bytes.
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xFF);
}

// Moves every extent the item locations place in the file by `delta` bytes.
void moveFileExtents(QByteArray& bytes, qsizetype iloc, qint64 delta)
{
    // Skips the box's size and type to reach the version byte; the three flag bytes after it are
    // skipped with it.
    qsizetype at = iloc + 8;
    const int version = quint8(bytes[at]);
    at += 4;
    const int offsetSize = quint8(bytes[at]) >> 4;
    const int lengthSize = quint8(bytes[at]) & 15;
    const int baseOffsetSize = quint8(bytes[at + 1]) >> 4;
    // The index size nibble exists only from version 1; before that the low nibble is reserved.
    const int indexSize = version >= 1 ? quint8(bytes[at + 1]) & 15 : 0;
    at += 2;
    const int idSize = version < 2 ? 2 : 4;
    const quint64 items = readNumber(bytes, at, idSize);
    at += idSize;
    for (quint64 item = 0; item < items; ++item) {
        at += idSize;
        int method = 0;
        if (version >= 1) {
            // The construction method is the low 4 bits of the 16-bit field after the item ID;
            // version 0 has no such field and always means file offsets.
            method = quint8(bytes[at + 1]) & 15;
            at += 2;
        }
        at += 2; // data reference
        const qsizetype baseAt = at;
        at += baseOffsetSize;
        const quint64 extents = readNumber(bytes, at, 2);
        at += 2;
        // Only method 0 points into the file; other methods point into idat or other items and
        // must not move.
        const bool inFile = method == 0;
        // A nonzero base offset carries the shift for all of the item's extents, so the extent
        // offsets are then left alone and the item is not shifted twice.
        if (inFile && baseOffsetSize > 0)
            writeNumber(bytes, baseAt, baseOffsetSize,
                        readNumber(bytes, baseAt, baseOffsetSize) + delta);
        for (quint64 extent = 0; extent < extents; ++extent) {
            at += indexSize;
            if (inFile && baseOffsetSize == 0 && offsetSize > 0)
                writeNumber(bytes, at, offsetSize, readNumber(bytes, at, offsetSize) + delta);
            at += offsetSize + lengthSize;
        }
    }
}

} // namespace

bool heifEncoderAvailable()
{
    return !encoderPath().isEmpty();
}

std::optional<QByteArray> heifEncoded(const QImage& image, HeifKind kind,
                                      const QStringList& arguments)
{
    const QString encoder = encoderPath();
    // The folder and the PNG in it are removed when this returns, so only the encoded bytes
    // outlive the call.
    QTemporaryDir folder;
    if (encoder.isEmpty() || !folder.isValid())
        return std::nullopt;
    // heif-enc takes 8-bit PNGs as they are, their colour profile with them.
    const QString source = folder.filePath(QStringLiteral("source.png"));
    const QString target = folder.filePath(kind == HeifKind::Avif ? QStringLiteral("out.avif")
                                                                  : QStringLiteral("out.heic"));
    if (!image
             .convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                      : QImage::Format_RGB32)
             .save(source, "png"))
        return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Encoder chatter is dropped; its errors still reach this process's stderr for diagnosis.
    process.setStandardOutputFile(QProcess::nullDevice());
    // x265's fastest preset: the fixtures are tiny pictures, and its default takes seconds.
    QStringList all =
        kind == HeifKind::Heic ? QStringList{"-p", "preset=ultrafast"} : QStringList();
    all << arguments << QStringLiteral("-o") << target << source;
    process.start(encoder, all);
    // Any timeout, crash or nonzero exit gives nullopt, the same as a missing encoder.
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArray withDeclaredHeifSize(QByteArray heif, int width, int height)
{
    // Rewrites every occurrence of the four letters "ispe". The width sits 8 bytes past the type,
    // after its version and flags, and the height 12 bytes past it. The loop ends at the first
    // match with no size field before it or no room for both numbers.
    for (qsizetype at = heif.indexOf("ispe"); at >= 4 && at + 16 <= heif.size();
         at = heif.indexOf("ispe", at + 4)) {
        qToBigEndian<quint32>(quint32(width), heif.data() + at + 8);
        qToBigEndian<quint32>(quint32(height), heif.data() + at + 12);
    }
    return heif;
}

QByteArray withHeifRotation(const QByteArray& heif, int quarterTurns)
{
    QByteArray bytes = heif;
    const qsizetype meta = findBox(bytes, 0, bytes.size(), "meta");
    Q_ASSERT(meta >= 0);
    // meta is a full box, so its children start after size, type, version and flags.
    const qsizetype metaChildren = meta + 12;
    const qsizetype pitm = findBox(bytes, metaChildren, boxEnd(bytes, meta), "pitm");
    const qsizetype iloc = findBox(bytes, metaChildren, boxEnd(bytes, meta), "iloc");
    const qsizetype iprp = findBox(bytes, metaChildren, boxEnd(bytes, meta), "iprp");
    Q_ASSERT(pitm >= 0 && iloc >= 0 && iprp >= 0);
    const qsizetype ipco = findBox(bytes, iprp + 8, boxEnd(bytes, iprp), "ipco");
    const qsizetype ipma = findBox(bytes, iprp + 8, boxEnd(bytes, iprp), "ipma");
    Q_ASSERT(ipco >= 0 && ipma >= 0);
    // pitm version 0 holds a 16-bit item ID, later versions a 32-bit one.
    const quint32 primary =
        quint32(readNumber(bytes, pitm + 12, quint8(bytes[pitm + 8]) == 0 ? 2 : 4));

    // The new property, last in the container: its index counts from 1.
    int properties = 0;
    for (qsizetype at = ipco + 8; at < boxEnd(bytes, ipco); at += be32At(bytes, at))
        ++properties;
    const int index = properties + 1;

    // Its association with the primary picture, essential: a reader must turn it.
    const int ipmaVersion = quint8(bytes[ipma + 8]);
    // Flag bit 0 of ipma selects 15-bit property indices in two bytes instead of 7-bit ones in
    // one.
    const bool wideIndex = quint8(bytes[ipma + 11]) & 1;
    const int idSize = ipmaVersion < 1 ? 2 : 4;
    const int associationSize = wideIndex ? 2 : 1;
    qsizetype at = ipma + 12;
    const quint32 entries = be32At(bytes, at);
    at += 4;
    qsizetype insertAt = -1;
    for (quint32 entry = 0; entry < entries; ++entry) {
        const quint32 item = quint32(readNumber(bytes, at, idSize));
        at += idSize;
        const int count = quint8(bytes[at]);
        if (item == primary) {
            bytes[at] = char(count + 1);
            insertAt = at + 1 + qsizetype(count) * associationSize;
        }
        at += 1 + qsizetype(count) * associationSize;
    }
    Q_ASSERT(insertAt > 0);
    QByteArray association(associationSize, '\0');
    writeNumber(association, 0, associationSize,
                (quint64(1) << (8 * associationSize - 1)) | quint64(index));
    // A 9-byte irot box whose angle byte is the quarter turns modulo 4, so -1 becomes 3.
    const QByteArray irot = QByteArray::fromHex("00000009") + "irot" + char(quarterTurns & 3);

    // Inserted from the back, so the earlier positions hold.
    const qsizetype ipcoEnd = boxEnd(bytes, ipco);
    Q_ASSERT(insertAt > ipcoEnd);
    bytes.insert(insertAt, association);
    bytes.insert(ipcoEnd, irot);
    const qint64 grown = irot.size() + association.size();
    // The irot box went in before ipma, so ipma's size field now sits irot.size() bytes later.
    addTo32(bytes, ipma + irot.size(), association.size());
    addTo32(bytes, ipco, irot.size());
    addTo32(bytes, iprp, grown);
    addTo32(bytes, meta, grown);
    // Extents are shifted only when iloc lies before the insertion point; otherwise iloc itself
    // would have moved, and that is not handled.
    if (iloc > iprp)
        qFatal("item locations after the properties are not handled");
    // Everything that lies after meta, mdat included, moved by the bytes inserted, for example 10
    // with one-byte associations.
    moveFileExtents(bytes, iloc, grown);
    return bytes;
}

} // namespace tavro::test
