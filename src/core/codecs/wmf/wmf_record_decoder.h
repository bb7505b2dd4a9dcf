#pragma once

#include "wmf_commands.h"
#include "wmf_record_types.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace tavro::wmf {

class ByteReader;
struct BitmapAllowance;
struct DecodedBitmap;

// Turns one record's parameter bytes into commands, checking every count and size
// against those bytes. Records it does not know, or draws nothing for, are skipped.
class RecordDecoder
{
public:
    explicit RecordDecoder(std::vector<Command>& out) : out_(out) {}

    // False and a reason when the record is malformed.
    bool decode(quint16 function, QByteArrayView parameters, QString& why);

    // Pixels of the bitmaps decoded so far, all records together.
    qint64 bitmapPixels() const { return bitmapPixels_; }
    // Whether the last record was refused for the memory its bitmap would take.
    bool overBudget() const { return overBudget_; }

private:
    bool decodeState(quint16 function, ByteReader& in);
    bool decodeShape(quint16 function, ByteReader& in, QString& why);
    bool decodeText(quint16 function, ByteReader& in, QString& why);
    bool decodeObject(quint16 function, ByteReader& in, QString& why);
    bool decodeBlit(quint16 function, ByteReader& in, QString& why);

    bool readPolygon(ByteReader& in, int count, QPolygon& points, QString& why);
    bool addBitmap(const DecodedBitmap& bitmap, command::Bitmap blit, QString& why);
    bool chargePixels(const QImage& image, QString& why);
    // What the next bitmap may be: the file's budget is charged before it is decoded.
    BitmapAllowance allowance(int maxSide) const;

    std::vector<Command>& out_;
    qint64 bitmapPixels_ = 0;
    bool overBudget_ = false;
};

// Small readers shared by the decoder's parts.
QColor readColorRef(ByteReader& in);
QPoint readPointYX(ByteReader& in);       // y first, as most records store them
LogicalRect readRectBRTL(ByteReader& in); // bottom, right, top, left

} // namespace tavro::wmf
