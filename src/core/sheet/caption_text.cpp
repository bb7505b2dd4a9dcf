/*
 * Turns a caption kind and a tile's file facts into caption text. Each kind reads exactly one
 * field of the source, and the date, size and number kinds have their own formatters.
 */
#include "caption_text.h"

#include "base/numbers.h"

namespace tavro {

QString captionText(CaptionKind kind, const CaptionSource& source)
{
    switch (kind) {
    case CaptionKind::None:
        return QString();
    case CaptionKind::FileName:
        return source.fileName;
    case CaptionKind::FullPath:
        return source.fullPath;
    case CaptionKind::FileDate:
        return source.modified ? fileDateText(*source.modified) : QString();
    case CaptionKind::FileSize:
        return source.bytes ? fileSizeText(*source.bytes) : QString();
    case CaptionKind::Number:
        return tileNumberText(source.number);
    }
    // A value outside the enum falls through to empty text.
    return QString();
}

QString fileDateText(const QDateTime& modified)
{
    // File times carry fractions of a second that the text does not show.
    const QTime time = modified.time();
    // The check uses hours, minutes and seconds only, so 00:00:00.500 still gives the date alone.
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    return modified.toString(midnight ? QStringLiteral("yyyy/MM/dd")
                                      : QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QString fileSizeText(qint64 bytes)
{
    // Bytes divided by 1000: 123456 bytes gives 123.456 before formatting.
    return QStringLiteral("  ") + formatNumber(double(bytes) / 1000.0, 15) + QStringLiteral("Kb");
}

QString tileNumberText(int number)
{
    return QStringLiteral("  N0. ") + QString::number(number);
}

} // namespace tavro
