/*
 * Decodes one WMF record's parameter bytes into drawing commands appended to a shared list. decode
 * wraps the bytes in a ByteReader and offers the function number to each part in turn, and the
 * first part that claims it reads the parameters through that reader. A part reports a bad count
 * or length by setting why, while a plain shortage of bytes is left in the reader's failed state,
 * which decode checks once at the end.
 */
#include "wmf_record_decoder.h"

#include "wmf_reader.h"

namespace tavro::wmf {

// A colour reference is four bytes: red, green, blue, then a flags byte that is read only to keep
// the position in step.
QColor readColorRef(ByteReader& in)
{
    const int red = in.u8();
    const int green = in.u8();
    const int blue = in.u8();
    in.u8(); // palette flags: we draw the RGB value
    return QColor(red, green, blue);
}

QPoint readPointYX(ByteReader& in)
{
    const int y = in.i16();
    const int x = in.i16();
    return QPoint(x, y);
}

LogicalRect readRectBRTL(ByteReader& in)
{
    LogicalRect rect;
    rect.bottom = in.i16();
    rect.right = in.i16();
    rect.top = in.i16();
    rect.left = in.i16();
    return rect;
}

// A fresh reader is built for each call, so every record starts at its first parameter byte. The
// result relies on why being empty on entry, since a non-empty why makes any known record return
// false.
bool RecordDecoder::decode(quint16 function, QByteArrayView parameters, QString& why)
{
    ByteReader in(parameters);
    // Each part takes the records it knows; none taking it means a record we skip.
    const bool known = decodeState(function, in) || decodeShape(function, in, why) ||
                       decodeText(function, in, why) || decodeObject(function, in, why) ||
                       decodeBlit(function, in, why);
    // Because of short-circuiting, only the first part that claims the function number runs; a
    // number no part claims is skipped as a success, not an error.
    if (!known)
        return true;
    if (!why.isEmpty())
        return false;
    if (!in.ok()) {
        why = QStringLiteral("too short");
        return false;
    }
    return true;
}

// Mapping, colours, modes, saved states and clipping. True when the record was one of
// these (its parameters may still have been too short: the caller checks the reader).
bool RecordDecoder::decodeState(quint16 function, ByteReader& in)
{
    using namespace command;
    auto mapping = [&](MappingKind kind) {
        const QPoint value = readPointYX(in);
        out_.push_back(SetMapping{kind, value});
    };
    // The stored order is y denominator, y numerator, x denominator, x numerator, the reverse of
    // the order ScaleExtent takes.
    auto scale = [&](bool viewport) {
        const int yDenom = in.i16();
        const int yNum = in.i16();
        const int xDenom = in.i16();
        const int xNum = in.i16();
        out_.push_back(ScaleExtent{viewport, xNum, xDenom, yNum, yDenom});
    };
    auto attribute = [&](Attribute which) { out_.push_back(SetAttribute{which, in.u16()}); };
    switch (function) {
    case record::SetWindowOrg:
        mapping(MappingKind::WindowOrg);
        break;
    case record::SetWindowExt:
        mapping(MappingKind::WindowExt);
        break;
    case record::SetViewportOrg:
        mapping(MappingKind::ViewportOrg);
        break;
    case record::SetViewportExt:
        mapping(MappingKind::ViewportExt);
        break;
    case record::OffsetWindowOrg:
        mapping(MappingKind::OffsetWindowOrg);
        break;
    case record::OffsetViewportOrg:
        mapping(MappingKind::OffsetViewportOrg);
        break;
    case record::ScaleWindowExt:
        scale(false);
        break;
    case record::ScaleViewportExt:
        scale(true);
        break;
    case record::SetMapMode:
        out_.push_back(SetMapMode{in.u16()});
        break;
    case record::SetBkMode:
        attribute(Attribute::BkMode);
        break;
    case record::SetPolyFillMode:
        attribute(Attribute::PolyFillMode);
        break;
    case record::SetRop2:
        attribute(Attribute::Rop2);
        break;
    case record::SetTextAlign:
        attribute(Attribute::TextAlign);
        break;
    case record::SetTextCharExtra:
        // Read signed, unlike the other attributes, so a stored 0xFFFE becomes -2 and reduces each
        // character's advance.
        out_.push_back(SetAttribute{Attribute::TextCharExtra, in.i16()});
        break;
    case record::SetBkColor:
        out_.push_back(SetColor{false, readColorRef(in)});
        break;
    case record::SetTextColor:
        out_.push_back(SetColor{true, readColorRef(in)});
        break;
    case record::SaveDC:
        out_.push_back(SaveDC{});
        break;
    case record::RestoreDC:
        out_.push_back(RestoreDC{in.i16()});
        break;
    case record::IntersectClipRect:
        out_.push_back(ClipRect{readRectBRTL(in), false});
        break;
    case record::ExcludeClipRect:
        out_.push_back(ClipRect{readRectBRTL(in), true});
        break;
    case record::OffsetClipRgn:
        out_.push_back(OffsetClip{readPointYX(in)});
        break;
    default:
        return false;
    }
    return true;
}

// Points here are x,y pairs, unlike the y,x order of single points. The whole size is checked
// before anything is reserved: a count of 3 needs 12 bytes, and the 64-bit product keeps a huge
// count from overflowing.
bool RecordDecoder::readPolygon(ByteReader& in, int count, QPolygon& points, QString& why)
{
    if (count < 0 || qint64(count) * 4 > in.remaining()) {
        why = QStringLiteral("%1 points do not fit the record").arg(count);
        return false;
    }
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int x = in.i16();
        const int y = in.i16();
        points.append(QPoint(x, y));
    }
    return true;
}

bool RecordDecoder::decodeShape(quint16 function, ByteReader& in, QString& why)
{
    using namespace command;
    auto arc = [&](ArcKind kind) {
        const QPoint end = readPointYX(in);
        const QPoint start = readPointYX(in);
        const LogicalRect rect = readRectBRTL(in);
        out_.push_back(ArcShape{kind, rect, start, end});
    };
    switch (function) {
    case record::MoveTo:
        out_.push_back(MoveTo{readPointYX(in)});
        return true;
    case record::LineTo:
        out_.push_back(LineTo{readPointYX(in)});
        return true;
    case record::Polygon:
    case record::Polyline: {
        QPolygon points;
        // The count is a signed 16-bit field, so a stored value above 32767 arrives negative and
        // readPolygon refuses it; returning true with why set lets decode report the record as
        // malformed.
        if (!readPolygon(in, in.i16(), points, why))
            return true;
        out_.push_back(Poly{points, function == record::Polygon});
        return true;
    }
    case record::PolyPolygon: {
        const int polygonCount = in.u16();
        // Each point count takes two bytes, so checking them all against what remains bounds the
        // counts list before it is filled; readPolygon then checks each polygon's points.
        if (qint64(polygonCount) * 2 > in.remaining()) {
            why = QStringLiteral("%1 polygons do not fit the record").arg(polygonCount);
            return true;
        }
        QList<int> counts;
        for (int i = 0; i < polygonCount; ++i)
            counts.append(in.u16());
        PolyPolygon shape;
        for (int count : counts) {
            QPolygon points;
            if (!readPolygon(in, count, points, why))
                return true;
            shape.polygons.append(points);
        }
        out_.push_back(shape);
        return true;
    }
    case record::Rectangle:
        out_.push_back(Shape{ShapeKind::Rectangle, readRectBRTL(in)});
        return true;
    case record::Ellipse:
        out_.push_back(Shape{ShapeKind::Ellipse, readRectBRTL(in)});
        return true;
    case record::RoundRect: {
        const int height = in.i16();
        const int width = in.i16();
        out_.push_back(RoundRect{readRectBRTL(in), width, height});
        return true;
    }
    case record::Arc:
        arc(ArcKind::Arc);
        return true;
    case record::Pie:
        arc(ArcKind::Pie);
        return true;
    case record::Chord:
        arc(ArcKind::Chord);
        return true;
    case record::SetPixel: {
        const QColor color = readColorRef(in);
        out_.push_back(SetPixel{readPointYX(in), color});
        return true;
    }
    case record::FillRegion: {
        const int region = in.u16();
        const int brush = in.u16();
        out_.push_back(PaintRegion{RegionPaint::Fill, region, brush, {}});
        return true;
    }
    case record::FrameRegion: {
        const int region = in.u16();
        const int brush = in.u16();
        const int height = in.i16();
        const int width = in.i16();
        out_.push_back(PaintRegion{RegionPaint::Frame, region, brush, QSize(width, height)});
        return true;
    }
    case record::PaintRegion:
        out_.push_back(PaintRegion{RegionPaint::Paint, in.u16(), -1, {}});
        return true;
    case record::InvertRegion:
        out_.push_back(PaintRegion{RegionPaint::Invert, in.u16(), -1, {}});
        return true;
    default:
        return false;
    }
}

// Handles TextOut and ExtTextOut, which store the same fields in different orders. Returning true
// with why set marks a bad length, and returning true with the reader failed lets decode report a
// short record.
bool RecordDecoder::decodeText(quint16 function, ByteReader& in, QString& why)
{
    constexpr quint16 EtoOpaque = 0x0002;
    constexpr quint16 EtoClipped = 0x0004;
    constexpr quint16 EtoPdy = 0x2000;
    command::Text text;
    if (function == record::TextOut) {
        const int length = in.i16();
        // The length is signed, so a negative or oversized value is refused before any bytes are
        // copied.
        if (length < 0 || length > in.remaining()) {
            why = QStringLiteral("text length %1 does not fit the record").arg(length);
            return true;
        }
        text.bytes = in.bytes(length).toByteArray();
        // The string is padded to a whole 16-bit word: a 5-byte string skips one byte, so the
        // origin after it is read from the right place.
        in.skip(length & 1);
        text.origin = readPointYX(in);
    } else if (function == record::ExtTextOut) {
        text.origin = readPointYX(in);
        const int length = in.i16();
        text.options = in.u16();
        // The rectangle is present only with the opaque or clipped option, and it is stored left,
        // top, right, bottom, unlike readRectBRTL.
        if (text.options & (EtoOpaque | EtoClipped)) {
            LogicalRect rect;
            rect.left = in.i16();
            rect.top = in.i16();
            rect.right = in.i16();
            rect.bottom = in.i16();
            text.rect = rect;
        }
        // Stops before the length check when the fixed fields ran short, so decode reports the
        // record as too short rather than giving a length error.
        if (!in.ok())
            return true;
        if (length < 0 || length > in.remaining()) {
            why = QStringLiteral("text length %1 does not fit the record").arg(length);
            return true;
        }
        text.bytes = in.bytes(length).toByteArray();
        // The pad byte is skipped only when an odd number of bytes remains, so a record that
        // leaves it out still has its advances read in place.
        if ((length & 1) && (in.remaining() & 1))
            in.skip(1); // padding to a whole word
        // With EtoPdy each character has an x and a y advance; only the x values, at even
        // positions, are kept, so a length of 3 reads 6 values and keeps 3.
        const int advances = (text.options & EtoPdy) ? 2 * length : length;
        // When the advances are absent or do not all fit, dx stays empty and the record is still
        // accepted; layOutText then spaces the characters by font metrics.
        if (length > 0 && in.remaining() >= qint64(advances) * 2) {
            for (int i = 0; i < advances; ++i) {
                const int advance = in.i16();
                if (!(text.options & EtoPdy) || i % 2 == 0)
                    text.dx.append(advance);
            }
        }
    } else {
        return false;
    }
    // A failed reader pushes no text command, and decode then reports the record as too short.
    if (in.ok())
        out_.push_back(std::move(text));
    return true;
}

} // namespace tavro::wmf
