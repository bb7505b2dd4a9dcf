// Records that create, select and delete drawing objects.
#include "wmf_dib.h"
#include "wmf_limits.h"
#include "wmf_reader.h"
#include "wmf_record_decoder.h"

namespace tavro::wmf {
namespace {

constexpr int FaceNameBytes = 32;

LogicalPen readPen(ByteReader& in)
{
    LogicalPen pen;
    pen.style = in.u16();
    pen.width = std::abs(in.i16());
    in.i16(); // the width's unused y
    pen.color = readColorRef(in);
    return pen;
}

LogicalBrush readBrush(ByteReader& in)
{
    LogicalBrush brush;
    brush.style = in.u16();
    brush.color = readColorRef(in);
    brush.hatch = in.u16();
    if (brush.style != brush_style::Null && brush.style != brush_style::Hatched)
        brush.style = brush_style::Solid; // pattern styles without a bitmap: the colour
    return brush;
}

LogicalFont readFont(ByteReader& in)
{
    LogicalFont font;
    font.height = in.i16();
    font.width = in.i16();
    font.escapement = in.i16();
    in.i16(); // orientation: follows the escapement when drawn
    font.weight = in.i16();
    font.italic = in.u8() != 0;
    font.underline = in.u8() != 0;
    font.strikeOut = in.u8() != 0;
    font.charset = in.u8();
    in.skip(4); // precision, quality, pitch and family
    if (!in.ok())
        return font;
    const QByteArrayView name = in.rest().first(std::min<qsizetype>(in.remaining(), FaceNameBytes));
    const qsizetype end = name.indexOf('\0');
    font.faceName = (end < 0 ? name : name.first(end)).toByteArray();
    return font;
}

// Scans of rectangles, each with its own top and bottom and pairs of left and right.
bool readRegion(ByteReader& in, LogicalRegion& region, QString& why)
{
    in.skip(10); // next in chain, object type, object count, region size
    const int scanCount = in.i16();
    in.i16(); // largest scan
    const LogicalRect bounds{in.i16(), in.i16(), in.i16(), in.i16()};
    if (!in.ok())
        return true;
    if (scanCount < 0) {
        why = QStringLiteral("negative scan count");
        return false;
    }
    // Unions cost more the more rectangles there are: past a limit the rest of the
    // region counts by its outline.
    constexpr int MaxRects = 512;
    int rectCount = 0;
    QRect rest;
    for (int scan = 0; scan < scanCount; ++scan) {
        const int count = in.u16();
        const int top = in.i16();
        const int bottom = in.i16();
        if (!in.ok() || qint64(count) * 2 + 2 > in.remaining()) {
            why = QStringLiteral("region scan runs past the record");
            return false;
        }
        for (int i = 0; i + 1 < count; i += 2) {
            const int left = in.i16();
            const int right = in.i16();
            const QRect rect = QRect(left, top, right - left, bottom - top).normalized();
            if (++rectCount <= MaxRects)
                region.region += rect;
            else
                rest |= rect;
        }
        in.skip(count % 2 * 2 + 2); // an odd coordinate, then the count again
    }
    region.region += rest;
    if (scanCount == 0)
        region.region = QRegion(bounds.toRectF().toRect());
    return true;
}

} // namespace

bool RecordDecoder::decodeObject(quint16 function, ByteReader& in, QString& why)
{
    using namespace command;
    switch (function) {
    case record::SelectObject:
        out_.push_back(SelectObject{in.u16()});
        return true;
    case record::DeleteObject:
        out_.push_back(DeleteObject{in.u16()});
        return true;
    case record::SelectClipRegion:
        out_.push_back(SelectClipRegion{in.u16()});
        return true;
    case record::CreatePenIndirect:
        out_.push_back(CreateObject{readPen(in)});
        return true;
    case record::CreateBrushIndirect:
        out_.push_back(CreateObject{readBrush(in)});
        return true;
    case record::CreateFontIndirect:
        out_.push_back(CreateObject{readFont(in)});
        return true;
    case record::CreateRegion: {
        LogicalRegion region;
        if (readRegion(in, region, why))
            out_.push_back(CreateObject{region});
        return true;
    }
    case record::DibCreatePatternBrush: {
        in.u16(); // style: both kinds carry a device-independent bitmap here
        const quint16 colorUsage = in.u16();
        if (!in.ok())
            return true;
        const DecodedBitmap bitmap =
            decodeDib(in.rest(), colorUsage, allowance(limits::MaxPatternSide));
        if (bitmap.status == DecodedBitmap::Status::Malformed) {
            why = bitmap.error;
            return true;
        }
        // A pattern too large to be a tile of one is not drawn with, as one we do not read.
        if (bitmap.status == DecodedBitmap::Status::Unsupported ||
            bitmap.status == DecodedBitmap::Status::TooLarge) {
            out_.push_back(CreateObject{std::monostate{}});
            return true;
        }
        if (!chargePixels(bitmap.image, why))
            return true;
        LogicalBrush brush;
        brush.style = brush_style::Pattern;
        brush.pattern = bitmap.image;
        out_.push_back(CreateObject{brush});
        return true;
    }
    case record::CreatePalette:
    case record::CreatePatternBrush:
        out_.push_back(CreateObject{std::monostate{}});
        return true;
    default:
        return false;
    }
}

} // namespace tavro::wmf
