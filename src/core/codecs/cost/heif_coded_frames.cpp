#include "heif_coded_frames.h"

#include <QByteArray>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace tavro {
namespace {

// Reads numbers of any width, most significant bit first; past the end it reads zeros
// and says so.
class BitReader
{
public:
    explicit BitReader(QByteArrayView bytes) : bytes_(bytes) {}

    quint64 bits(int count)
    {
        quint64 value = 0;
        for (int index = 0; index < count; ++index) {
            const qint64 byte = position_ >> 3;
            if (byte >= bytes_.size()) {
                overrun_ = true;
                return 0;
            }
            value = value << 1 | ((quint8(bytes_[byte]) >> (7 - (position_ & 7))) & 1);
            ++position_;
        }
        return value;
    }
    void skip(int count) { bits(count); }
    // Exp-Golomb, as the HEVC parameter sets write their sizes.
    quint64 unsignedExpGolomb()
    {
        int zeros = 0;
        while (bits(1) == 0 && !overrun_)
            if (++zeros > 31)
                return overrun_ = true, 0;
        return (quint64(1) << zeros) - 1 + bits(zeros);
    }
    // AV1's variable-length code.
    quint64 uvlc()
    {
        int zeros = 0;
        while (bits(1) == 0 && !overrun_)
            if (++zeros >= 32)
                return std::numeric_limits<quint32>::max();
        return (quint64(1) << zeros) - 1 + bits(zeros);
    }
    bool overrun() const { return overrun_; }

private:
    QByteArrayView bytes_;
    qint64 position_ = 0;
    bool overrun_ = false;
};

QSize clampedSize(quint64 width, quint64 height)
{
    constexpr quint64 most = std::numeric_limits<int>::max();
    return QSize(int(std::min(width, most)), int(std::min(height, most)));
}

QSize sizeOrEmpty(quint64 width, quint64 height, const BitReader& reader)
{
    return reader.overrun() ? QSize() : clampedSize(width, height);
}

// An AV1 sequence header's largest frame.
QSize av1SequenceHeaderFrame(QByteArrayView payload)
{
    BitReader reader(payload);
    reader.skip(4); // profile, still picture
    const bool reduced = reader.bits(1);
    if (reduced) {
        reader.skip(5);
    } else {
        bool decoderModel = false;
        int bufferDelayBits = 0;
        if (reader.bits(1)) { // timing info
            reader.skip(64);
            if (reader.bits(1))
                reader.uvlc();
            decoderModel = reader.bits(1);
            if (decoderModel) {
                bufferDelayBits = int(reader.bits(5)) + 1;
                reader.skip(32 + 5 + 5);
            }
        }
        const bool displayDelay = reader.bits(1);
        const int operatingPoints = int(reader.bits(5)) + 1;
        for (int point = 0; point < operatingPoints && !reader.overrun(); ++point) {
            reader.skip(12);
            if (reader.bits(5) > 7)
                reader.skip(1);
            if (decoderModel && reader.bits(1))
                reader.skip(2 * bufferDelayBits + 1);
            if (displayDelay && reader.bits(1))
                reader.skip(4);
        }
    }
    const int widthBits = int(reader.bits(4)) + 1;
    const int heightBits = int(reader.bits(4)) + 1;
    const quint64 width = reader.bits(widthBits) + 1;
    const quint64 height = reader.bits(heightBits) + 1;
    return sizeOrEmpty(width, height, reader);
}

quint64 leb128(QByteArrayView bytes, qsizetype& at, bool& ok)
{
    quint64 value = 0;
    for (int index = 0; index < 8; ++index) {
        if (at >= bytes.size())
            return ok = false, 0;
        const quint8 byte = quint8(bytes[at++]);
        value |= quint64(byte & 0x7F) << (7 * index);
        if (!(byte & 0x80))
            return value;
    }
    return value;
}

// Every sequence header among AV1 units, as a decoder reads them one after another.
QSize av1Frames(QByteArrayView units)
{
    QSize largest;
    for (qsizetype at = 0; at < units.size();) {
        const quint8 header = quint8(units[at++]);
        const int type = (header >> 3) & 0x0F;
        if (header & 0x04) // an extension byte
            ++at;
        bool ok = true;
        const quint64 size = (header & 0x02) ? leb128(units, at, ok) : quint64(units.size() - at);
        if (!ok || at > units.size() || size > quint64(units.size() - at))
            break;
        if (type == 1)
            largest = largest.expandedTo(av1SequenceHeaderFrame(units.sliced(at, qsizetype(size))));
        at += qsizetype(size);
    }
    return largest;
}

// An HEVC unit's payload without its emulation-prevention bytes; the start of a
// sequence parameter set is all that is read.
QByteArray withoutEmulationPrevention(QByteArrayView unit)
{
    QByteArray payload;
    int zeros = 0;
    for (qsizetype at = 0; at < unit.size() && payload.size() < 512; ++at) {
        const char byte = unit[at];
        if (zeros >= 2 && byte == 3) {
            zeros = 0;
            continue;
        }
        zeros = byte == 0 ? zeros + 1 : 0;
        payload.append(byte);
    }
    return payload;
}

// An HEVC sequence parameter set's picture size; other units give nothing.
QSize hevcUnitFrame(QByteArrayView unit)
{
    if (unit.size() < 3 || ((quint8(unit[0]) >> 1) & 0x3F) != 33)
        return {};
    const QByteArray payload = withoutEmulationPrevention(unit.sliced(2));
    BitReader reader(payload);
    reader.skip(4);
    const int subLayers = int(reader.bits(3));
    reader.skip(1);
    reader.skip(88 + 8); // the general profile, tier and level
    std::vector<std::pair<bool, bool>> present;
    for (int layer = 0; layer < subLayers; ++layer) {
        const bool profile = reader.bits(1);
        present.emplace_back(profile, reader.bits(1));
    }
    if (subLayers > 0)
        reader.skip(2 * (8 - subLayers));
    for (const auto& [profile, level] : present)
        reader.skip((profile ? 88 : 0) + (level ? 8 : 0));
    reader.unsignedExpGolomb();
    if (reader.unsignedExpGolomb() == 3)
        reader.skip(1);
    const quint64 width = reader.unsignedExpGolomb();
    const quint64 height = reader.unsignedExpGolomb();
    return sizeOrEmpty(width, height, reader);
}

// Units each preceded by its length in `lengthBytes` bytes, as an item's data holds them.
QSize hevcFrames(QByteArrayView units, int lengthBytes)
{
    QSize largest;
    for (qsizetype at = 0; at + lengthBytes <= units.size();) {
        quint64 length = 0;
        for (int index = 0; index < lengthBytes; ++index)
            length = length << 8 | quint8(units[at++]);
        if (length > quint64(units.size() - at))
            length = quint64(units.size() - at);
        largest = largest.expandedTo(hevcUnitFrame(units.sliced(at, qsizetype(length))));
        at += qsizetype(length);
    }
    return largest;
}

// The parameter sets an HEVC configuration property holds, and its units' length size.
QSize hevcConfigurationFrames(QByteArrayView body, int& lengthBytes)
{
    if (body.size() < 23)
        return {};
    lengthBytes = (quint8(body[21]) & 3) + 1;
    QSize largest;
    qsizetype at = 23;
    for (int array = quint8(body[22]); array > 0 && at + 3 <= body.size(); --array) {
        int units = qFromBigEndian<quint16>(body.data() + at + 1);
        at += 3;
        for (; units > 0 && at + 2 <= body.size(); --units) {
            const qsizetype length = std::min<qsizetype>(qFromBigEndian<quint16>(body.data() + at),
                                                         body.size() - at - 2);
            largest = largest.expandedTo(hevcUnitFrame(body.sliced(at + 2, length)));
            at += 2 + length;
        }
    }
    return largest;
}

// The canvas a derived picture declares: a grid of pictures or an overlay of them,
// which a decoder allocates whole before it places a piece on it.
QSize derivedCanvas(QByteArrayView data, QByteArrayView type)
{
    // A grid's rows and columns, or an overlay's fill colour, come before its size.
    const qsizetype sizesAt = type == "grid" ? 4 : 10;
    if (data.size() < sizesAt)
        return {};
    const bool wide = quint8(data[1]) & 1;
    if (data.size() < sizesAt + (wide ? 8 : 4))
        return {};
    const char* sizes = data.data() + sizesAt;
    const quint64 width = wide ? qFromBigEndian<quint32>(sizes) : qFromBigEndian<quint16>(sizes);
    const quint64 height =
        wide ? qFromBigEndian<quint32>(sizes + 4) : qFromBigEndian<quint16>(sizes + 2);
    return clampedSize(width, height);
}

struct Box
{
    QByteArrayView type;
    qint64 begin = 0; // of its body, in the file
    qint64 end = 0;
};

// The boxes from `begin` to `end`, stopping at one that claims more than is there.
std::vector<Box> boxesIn(QByteArrayView file, qint64 begin, qint64 end)
{
    std::vector<Box> boxes;
    for (qint64 at = begin; at + 8 <= end;) {
        quint64 size = qFromBigEndian<quint32>(file.data() + at);
        qint64 header = 8;
        if (size == 1) {
            if (at + 16 > end)
                break;
            size = qFromBigEndian<quint64>(file.data() + at + 8);
            header = 16;
        } else if (size == 0) {
            size = quint64(end - at);
        }
        if (size < quint64(header) || size > quint64(end - at))
            break;
        boxes.push_back({file.sliced(at + 4, 4), at + header, at + qint64(size)});
        at += qint64(size);
    }
    return boxes;
}

const Box* find(const std::vector<Box>& boxes, QByteArrayView type)
{
    const auto found =
        std::find_if(boxes.begin(), boxes.end(), [&](const Box& box) { return box.type == type; });
    return found == boxes.end() ? nullptr : &*found;
}

// Reads big-endian numbers of the widths a box gives, within the box.
struct FieldReader
{
    QByteArrayView file;
    qint64 at = 0;
    qint64 end = 0;
    bool ok = true;

    quint64 number(int bytes)
    {
        if (bytes < 0 || at + bytes > end)
            return ok = false, 0;
        quint64 value = 0;
        for (int index = 0; index < bytes; ++index)
            value = value << 8 | quint8(file[at++]);
        return value;
    }
};

// Each item's type, from the item information box.
QHash<quint32, QByteArrayView> itemTypes(QByteArrayView file, const Box& iinf)
{
    QHash<quint32, QByteArrayView> types;
    FieldReader fields{file, iinf.begin, iinf.end};
    const int version = int(fields.number(4) >> 24);
    fields.number(version == 0 ? 2 : 4);
    for (const Box& infe : boxesIn(file, fields.at, iinf.end)) {
        FieldReader entry{file, infe.begin, infe.end};
        const int entryVersion = int(entry.number(4) >> 24);
        if (entryVersion < 2)
            continue;
        const quint32 id = quint32(entry.number(entryVersion == 2 ? 2 : 4));
        entry.number(2);
        if (entry.ok && entry.at + 4 <= entry.end)
            types.insert(id, file.sliced(entry.at, 4));
    }
    return types;
}

// Every item's data, its pieces joined, by item; pieces outside the file are left out.
// Nothing when the locations are written with field sizes the format does not have: a
// decoder may read those otherwise and find other data.
std::optional<QHash<quint32, QByteArray>> itemData(QByteArrayView file, const Box& iloc,
                                                   const Box* idat)
{
    QHash<quint32, QByteArray> data;
    FieldReader fields{file, iloc.begin, iloc.end};
    const int version = int(fields.number(4) >> 24);
    const int sizes = int(fields.number(1));
    const int baseAndIndex = int(fields.number(1));
    const int offsetSize = sizes >> 4, lengthSize = sizes & 15, baseSize = baseAndIndex >> 4;
    const int indexSize = (version == 1 || version == 2) ? baseAndIndex & 15 : 0;
    for (const int size : {offsetSize, lengthSize, baseSize})
        if (size != 0 && size != 4 && size != 8)
            return std::nullopt;
    // Extent indexes point into other files, which no photo uses and libheif reads
    // otherwise than written.
    if (indexSize != 0)
        return std::nullopt;
    const quint64 count = fields.number(version < 2 ? 2 : 4);
    qint64 held = 0;
    for (quint64 item = 0; item < count && fields.ok; ++item) {
        const quint32 id = quint32(fields.number(version < 2 ? 2 : 4));
        const int method = (version == 1 || version == 2) ? int(fields.number(2) & 15) : 0;
        fields.number(2);
        const quint64 base = fields.number(baseSize);
        const quint64 extents = fields.number(2);
        QByteArray& joined = data[id];
        for (quint64 extent = 0; extent < extents && fields.ok; ++extent) {
            fields.number(indexSize);
            const quint64 offset = base + fields.number(offsetSize);
            quint64 length = fields.number(lengthSize);
            const qint64 origin = method == 1 && idat ? idat->begin : 0;
            const qint64 limit = method == 1 ? (idat ? idat->end : 0) : file.size();
            if (method > 1 || offset > quint64(limit - origin))
                continue;
            const qint64 from = origin + qint64(offset);
            // A piece running past its box is read on into the file, as a decoder may.
            if (length == 0)
                length = quint64(limit - from);
            else if (length > quint64(file.size() - from))
                length = quint64(file.size() - from);
            // However the items overlap, no more than the file's size is copied.
            if (held + qint64(length) > file.size())
                return data;
            held += qint64(length);
            joined.append(file.sliced(from, qint64(length)));
        }
    }
    return data;
}

} // namespace

QSize largestCodedFrame(QByteArrayView file)
{
    const std::vector<Box> top = boxesIn(file, 0, file.size());
    const Box* meta = find(top, "meta");
    if (!meta || meta->end - meta->begin < 4)
        return {};
    const std::vector<Box> inMeta = boxesIn(file, meta->begin + 4, meta->end);

    QSize largest;
    int hevcLengthBytes = 4;
    if (const Box* iprp = find(inMeta, "iprp")) {
        const std::vector<Box> inIprp = boxesIn(file, iprp->begin, iprp->end);
        if (const Box* ipco = find(inIprp, "ipco")) {
            for (const Box& property : boxesIn(file, ipco->begin, ipco->end)) {
                const QByteArrayView body =
                    file.sliced(property.begin, property.end - property.begin);
                if (property.type == "hvcC")
                    largest = largest.expandedTo(hevcConfigurationFrames(body, hevcLengthBytes));
                else if (property.type == "av1C" && body.size() > 4)
                    largest = largest.expandedTo(av1Frames(body.sliced(4)));
                else if (property.type == "ispe" && body.size() >= 12)
                    // Every item's pictures are made at their declared size, the
                    // hidden ones (a grid's tiles) too.
                    largest =
                        largest.expandedTo(clampedSize(qFromBigEndian<quint32>(body.data() + 4),
                                                       qFromBigEndian<quint32>(body.data() + 8)));
            }
        }
    }
    const Box* iinf = find(inMeta, "iinf");
    const Box* iloc = find(inMeta, "iloc");
    if (!iinf || !iloc)
        return largest;
    const QHash<quint32, QByteArrayView> types = itemTypes(file, *iinf);
    const std::optional<QHash<quint32, QByteArray>> data =
        itemData(file, *iloc, find(inMeta, "idat"));
    if (!data)
        return clampedSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    for (auto item = data->begin(); item != data->end(); ++item) {
        const QByteArrayView type = types.value(item.key());
        if (type == "av01")
            largest = largest.expandedTo(av1Frames(item.value()));
        else if (type == "hvc1")
            largest = largest.expandedTo(hevcFrames(item.value(), hevcLengthBytes));
        else if (type == "grid" || type == "iovl")
            largest = largest.expandedTo(derivedCanvas(item.value(), type));
    }
    return largest;
}

} // namespace tavro
