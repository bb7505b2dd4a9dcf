/*
 * Turns a metafile's bytes into a ParsedMetafile, or into nullopt with a reason. It reads an
 * optional placeable header and then the standard header, and then frames each record by its size
 * in 16-bit words. Each record's parameters go to a RecordDecoder, which appends commands to the
 * file. The kind of refusal starts as Malformed and changes only when the record limit or the
 * decoder's budget is hit. parseBytesBound gives, before parsing, an upper estimate of the same
 * memory that heldBytes reports afterwards.
 */
#include "wmf_parser.h"

#include "wmf_limits.h"
#include "wmf_reader.h"
#include "wmf_record_decoder.h"

namespace tavro::wmf {
namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr int PlaceableHeaderBytes = 22;
constexpr quint16 HeaderWords = 9;
constexpr qint64 RecordHeaderBytes = 6;

// Sets the reason only when the caller passed somewhere to put it, and returns nullopt so each
// failure is a single return statement.
std::optional<ParsedMetafile> fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// Reads 22 bytes: the key, handle, four signed coordinates, units per inch, reserved field and
// checksum, which is 4+2+8+2+4+2 bytes.
bool readPlaceableHeader(ByteReader& in, ParsedMetafile& file, QString& why)
{
    in.u32(); // key
    in.u16(); // handle, zero on disk
    const int left = in.i16();
    const int top = in.i16();
    const int right = in.i16();
    const int bottom = in.i16();
    file.unitsPerInch = in.u16();
    in.u32(); // reserved
    in.u16(); // checksum: writers get it wrong often enough that it is not checked
    if (!in.ok()) {
        why = QStringLiteral("placeable header truncated");
        return false;
    }
    file.placeable = true;
    // The box is normalized whichever way the corners were written, so left 100, right 0, top 0,
    // bottom 50 gives QRect(0, 0, 100, 50).
    file.boundingBox = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                             QSize(std::abs(right - left), std::abs(bottom - top)));
    if (file.unitsPerInch == 0 || file.boundingBox.isEmpty()) {
        why = QStringLiteral("placeable header has no size");
        return false;
    }
    return true;
}

// Nine 16-bit words, which is 18 bytes. Only types 1 and 2 are accepted, and the declared header
// size must be exactly nine words.
bool readStandardHeader(ByteReader& in, ParsedMetafile& file, QString& why)
{
    const quint16 type = in.u16();
    const quint16 headerWords = in.u16();
    in.u16(); // version
    in.u32(); // file size: not trusted, the bytes at hand are
    file.objectCount = in.u16();
    in.u32(); // largest record
    in.u16(); // unused
    if (!in.ok()) {
        why = QStringLiteral("header truncated");
        return false;
    }
    if ((type != 1 && type != 2) || headerWords != HeaderWords) {
        why = QStringLiteral("not a metafile header");
        return false;
    }
    return true;
}

} // namespace

std::optional<ParsedMetafile> parseMetafile(QByteArrayView bytes, QString* error, Refusal* refusal)
{
    if (refusal)
        *refusal = Refusal::Malformed;
    ParsedMetafile file;
    ByteReader in(bytes);
    QString why;
    // A separate reader peeks at the key, so `in` still starts at byte 0 and readPlaceableHeader
    // reads the key again. When the input is shorter than 22 bytes, `why` stays empty and the
    // default reason is used.
    if (bytes.size() >= 4 && ByteReader(bytes).u32() == PlaceableKey) {
        if (bytes.size() < PlaceableHeaderBytes || !readPlaceableHeader(in, file, why))
            return fail(error, why.isEmpty() ? QStringLiteral("placeable header truncated") : why);
    }
    if (!readStandardHeader(in, file, why))
        return fail(error, why);

    RecordDecoder decoder(file.commands);
    qint64 records = 0;
    // Running out of bytes ends the loop just as an Eof record does.
    while (in.remaining() > 0) {
        const qint64 offset = in.position();
        // The count goes up before any framing check, so every record counts against the limit,
        // the Eof record included.
        if (++records > limits::MaxRecords) {
            if (refusal)
                *refusal = Refusal::TooComplex;
            return fail(error, QStringLiteral("more than %1 records").arg(limits::MaxRecords));
        }
        if (in.remaining() < RecordHeaderBytes)
            return fail(error, QStringLiteral("record header truncated at byte %1").arg(offset));
        // The size counts the 6-byte record header itself. Three words is a record with no
        // parameters, and five words leaves 10 - 6 = 4 parameter bytes. Reading into a qint64
        // keeps words * 2 from overflowing.
        const qint64 words = in.u32();
        const quint16 function = in.u16();
        if (words < 3)
            return fail(
                error,
                QStringLiteral("record size %1 too small at byte %2").arg(words).arg(offset));
        const qint64 parameterBytes = words * 2 - RecordHeaderBytes;
        if (parameterBytes > in.remaining())
            return fail(error, QStringLiteral("record at byte %1 runs past the end").arg(offset));
        const QByteArrayView parameters = in.bytes(parameterBytes);
        if (function == record::Eof)
            break;
        if (!decoder.decode(function, parameters, why)) {
            if (refusal && decoder.overBudget())
                *refusal = Refusal::TooLarge;
            return fail(error, QStringLiteral("record 0x%1 at byte %2: %3")
                                   .arg(function, 4, 16, QLatin1Char('0'))
                                   .arg(offset)
                                   .arg(why));
        }
    }
    // Points, texts and regions take at most a few times the bytes they come from.
    file.heldBytes = qint64(file.commands.capacity() * sizeof(Command)) + 4 * bytes.size() +
                     4 * decoder.bitmapPixels();
    return file;
}

qint64 parseBytesBound(qint64 fileBytes)
{
    // Every record takes at least 6 bytes, so a file holds no more than fileBytes / 6 + 1 records.
    // The extra factor of 2 covers the spare capacity left when the vector doubles. For example,
    // 6000 bytes gives at most 1001 records.
    const qint64 records = std::min(fileBytes / RecordHeaderBytes + 1, limits::MaxRecords);
    // A run-length bitmap unpacks two bytes into as many as 255 pixels.
    const qint64 bitmapPixels = std::min(fileBytes * 128, limits::BitmapPixels);
    return records * qint64(sizeof(Command)) * 2 + 4 * fileBytes + 4 * bitmapPixels;
}

} // namespace tavro::wmf
