// Records that copy bitmaps, or fill a rectangle by a raster operation.
#include "wmf_dib.h"
#include "wmf_limits.h"
#include "wmf_reader.h"
#include "wmf_record_decoder.h"

namespace tavro::wmf {
namespace {

struct BlitGeometry
{
    BlitRect source;
    BlitRect dest;
};

// Whether the record has no bitmap: then it is exactly its fixed fields long.
bool withoutBitmap(quint16 function, const ByteReader& in)
{
    // Compares the bytes left with the function's high byte taken as a count of 16-bit words: a
    // function of 0x0922 gives 9 words, so a record with exactly 18 bytes left has no bitmap. It
    // must run before any field is read, since it measures the whole remainder.
    return in.remaining() == qint64(function >> 8) * 2;
}

// Stored rows count up from the bottom for the DIB calls that take source
// coordinates in the bitmap's own terms.
void flipSourceRows(BlitRect& source, const DecodedBitmap& bitmap, int firstRow = 0)
{
    if (!bitmap.bottomUp)
        return;
    // Maps a row counted from the bitmap's bottom to a top-down row. For example, with height 100,
    // source.y 10, source.height 20 and firstRow 0, the rows become 70 to 89. `firstRow` makes
    // source.y count from the first scan line the record carries.
    source.y = bitmap.image.height() - (source.y - firstRow) - source.height;
}

} // namespace

BitmapAllowance RecordDecoder::allowance(int maxSide) const
{
    // The pixel room left across every bitmap this decoder has taken so far, so each later bitmap
    // gets only what earlier ones left over.
    return {maxSide, limits::BitmapPixels - bitmapPixels_};
}

bool RecordDecoder::chargePixels(const QImage& image, QString& why)
{
    // The count stays raised after a refusal, so every later bitmap is refused too, and
    // `overBudget_` marks the refusal as one of size rather than damage.
    bitmapPixels_ += qint64(image.width()) * image.height();
    if (bitmapPixels_ > limits::BitmapPixels) {
        why = QStringLiteral("bitmaps too large in all");
        overBudget_ = true;
        return false;
    }
    return true;
}

bool RecordDecoder::addBitmap(const DecodedBitmap& bitmap, command::Bitmap blit, QString& why)
{
    // A malformed or oversized bitmap fails with the bitmap's own message. `overBudget_` is
    // assigned here, so it is true only for the too-large case.
    if (bitmap.status == DecodedBitmap::Status::Malformed ||
        bitmap.status == DecodedBitmap::Status::TooLarge) {
        why = bitmap.error;
        overBudget_ = bitmap.status == DecodedBitmap::Status::TooLarge;
        return false;
    }
    // An unsupported bitmap is left out of the drawing without an error, and its pixels are not
    // charged.
    if (bitmap.status == DecodedBitmap::Status::Unsupported)
        return true;
    if (!chargePixels(bitmap.image, why))
        return false;
    blit.image = bitmap.image;
    out_.push_back(std::move(blit));
    return true;
}

bool RecordDecoder::decodeBlit(quint16 function, ByteReader& in, QString& why)
{
    // Returns false only for a function that is not one of these records. A record whose fields
    // run short is dropped with true, and a refused bitmap reaches the caller only through `why`
    // and `overBudget_`.
    const bool stretch = function == record::StretchBlt || function == record::DibStretchBlt;
    switch (function) {
    case record::PatBlt: {
        // The record stores its rectangle last field first: height, width, y, then x.
        const quint32 rop = in.u32();
        BlitRect dest;
        dest.height = in.i16();
        dest.width = in.i16();
        dest.y = in.i16();
        dest.x = in.i16();
        out_.push_back(command::PatternBlit{dest, rop});
        return true;
    }
    case record::BitBlt:
    case record::StretchBlt:
    case record::DibBitBlt:
    case record::DibStretchBlt: {
        const bool noBitmap = withoutBitmap(function, in);
        command::Bitmap blit;
        blit.rop = in.u32();
        if (stretch) {
            blit.source.height = in.i16();
            blit.source.width = in.i16();
        }
        blit.source.y = in.i16();
        blit.source.x = in.i16();
        // A record without a bitmap carries one more word before the destination, which is
        // skipped.
        if (noBitmap)
            in.skip(2);
        blit.dest.height = in.i16();
        blit.dest.width = in.i16();
        blit.dest.y = in.i16();
        blit.dest.x = in.i16();
        // A plain copy takes a source area the size of its destination.
        if (!stretch) {
            blit.source.width = blit.dest.width;
            blit.source.height = blit.dest.height;
        }
        if (!in.ok())
            return true;
        if (noBitmap) {
            out_.push_back(command::PatternBlit{blit.dest, blit.rop});
            return true;
        }
        const bool dib = function == record::DibBitBlt || function == record::DibStretchBlt;
        // Some writers put a device-independent bitmap in the old records too.
        const bool looksLikeDib = ByteReader(in.rest()).u32() == 40;
        const BitmapAllowance allowed = allowance(limits::MaxBitmapSide);
        addBitmap(dib || looksLikeDib ? decodeDib(in.rest(), 0, allowed)
                                      : decodeBitmap16(in.rest(), allowed),
                  blit, why);
        return true;
    }
    case record::StretchDib: {
        command::Bitmap blit;
        blit.rop = in.u32();
        const quint16 colorUsage = in.u16();
        blit.source.height = in.i16();
        blit.source.width = in.i16();
        blit.source.y = in.i16();
        blit.source.x = in.i16();
        blit.dest.height = in.i16();
        blit.dest.width = in.i16();
        blit.dest.y = in.i16();
        blit.dest.x = in.i16();
        if (!in.ok())
            return true;
        const DecodedBitmap bitmap =
            decodeDib(in.rest(), colorUsage, allowance(limits::MaxBitmapSide));
        // These records give source rows in the bitmap's stored order, while `command::Bitmap`
        // wants top-down rows.
        flipSourceRows(blit.source, bitmap);
        addBitmap(bitmap, blit, why);
        return true;
    }
    case record::SetDibToDev: {
        command::Bitmap blit;
        blit.rop = 0x00CC0020; // a plain copy
        const quint16 colorUsage = in.u16();
        // Only `scanCount` rows are present, starting at stored row `startScan`. That start is
        // also what `flipSourceRows` counts the source rows from.
        const int scanCount = in.u16();
        const int startScan = in.u16();
        blit.source.y = in.i16();
        blit.source.x = in.i16();
        blit.source.height = blit.dest.height = in.i16();
        blit.source.width = blit.dest.width = in.i16();
        blit.dest.y = in.i16();
        blit.dest.x = in.i16();
        if (!in.ok())
            return true;
        const DecodedBitmap bitmap =
            decodeDib(in.rest(), colorUsage, allowance(limits::MaxBitmapSide), scanCount);
        flipSourceRows(blit.source, bitmap, startScan);
        addBitmap(bitmap, blit, why);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tavro::wmf
