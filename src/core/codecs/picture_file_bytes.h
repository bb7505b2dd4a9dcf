#pragma once

#include "codecs/cost/decode_budget.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tavro {

// The largest raster picture file read: refused beyond it before anything is read.
inline constexpr qint64 kMaxRasterFileBytes = qint64(128) << 20;

// A picture file's bytes, read whole, with the grant that holds them in the budget.
struct PictureFileBytes
{
    QByteArray bytes;
    DecodeBudget::Grant holding;
    QString error; // empty when the bytes are all there
};

// Reads the file open in `file` from its start into memory, never mapped: another
// program may cut the file short while it is decoded, and a mapped page past the new
// end would end the program. Empty files, files past kMaxRasterFileBytes and files cut
// short while read are refused with the reason.
PictureFileBytes readPictureFileBytes(QFile& file, DecodeBudget& budget);

} // namespace tavro
