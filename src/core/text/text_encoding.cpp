/*
 * Converts file bytes to and from text. UTF-8 is tried first, and Shift_JIS (code page 932,
 * through iconv) is the fallback. The encoding found travels with the text in DecodedText, so
 * encodeText can write the file back the same way.
 */
#include "text_encoding.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace tavro {
namespace {

// One conversion through iconv; nothing on any invalid or unconvertible sequence.
std::optional<QByteArray> convert(const char* to, const char* from, const QByteArray& input)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray output(input.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    // A sequence iconv cannot convert makes it return -1. Input left unconverted also counts as
    // failure, so a result is never partial.
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    // outLeft is the unused tail of the buffer, which is cut off here.
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    return output;
}

} // namespace

std::optional<QString> decodeShiftJis(const QByteArray& bytes)
{
    const auto utf8 = convert("UTF-8", "CP932", bytes);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

std::optional<QByteArray> encodeShiftJis(const QString& text)
{
    return convert("CP932", "UTF-8", text.toUtf8());
}

std::optional<DecodedText> decodeText(const QByteArray& bytes)
{
    // Stateless, so a sequence cut off at the end of the bytes counts as an error instead of
    // waiting for more input. Empty bytes decode as empty UTF-8 text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // A leading byte order mark is dropped from the text. encodeText's toUtf8 does not write
        // one back.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return DecodedText{text, TextEncoding::Utf8};
    }
    if (auto shiftJis = decodeShiftJis(bytes))
        return DecodedText{*shiftJis, TextEncoding::ShiftJis};
    return std::nullopt;
}

std::optional<QByteArray> encodeText(const QString& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::ShiftJis)
        return encodeShiftJis(text);
    return text.toUtf8();
}

} // namespace tavro
