#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

// What a new tile's caption says, by `labelno`.
enum class CaptionKind
{
    None = 0,
    FileName = 1,
    FullPath = 2,
    FileDate = 3,
    FileSize = 4,
    Number = 5
};

// What a caption may be made of.
struct CaptionSource
{
    QString fileName;
    QString fullPath;
    std::optional<QDateTime> modified; // read only for the date kind
    std::optional<qint64> bytes;       // read only for the size kind
    int number = 0;                    // the tile's index
};

// The caption text of `kind`; empty for no caption or a fact the file no longer gives.
QString captionText(CaptionKind kind, const CaptionSource& source);

// Date and time in a fixed short Japanese form, "2024/03/05 9:07:03"; a time of
// exactly midnight gives the date alone.
QString fileDateText(const QDateTime& modified);
// The size in kilobytes of 1000 bytes, "  123.456Kb".
QString fileSizeText(qint64 bytes);
// The running number, "  N0. 7".
QString tileNumberText(int number);

} // namespace tavro
