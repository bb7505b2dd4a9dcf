#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavro {

// Encodings of text files: UTF-8, or Shift_JIS (code page 932) as files made on
// Japanese Windows are.
enum class TextEncoding
{
    Utf8,
    ShiftJis
};

struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// UTF-8 when the bytes are valid UTF-8, else Shift_JIS; nothing when neither fits.
std::optional<DecodedText> decodeText(const QByteArray& bytes);
// Nothing when `text` holds a character the encoding cannot represent.
std::optional<QByteArray> encodeText(const QString& text, TextEncoding encoding);

std::optional<QString> decodeShiftJis(const QByteArray& bytes);
std::optional<QByteArray> encodeShiftJis(const QString& text);

} // namespace tavro
