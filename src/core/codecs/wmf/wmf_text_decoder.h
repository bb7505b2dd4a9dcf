#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <map>
#include <vector>

namespace tavro::wmf {

// The iconv encoding for a font's charset byte.
QByteArray encodingForCharset(int charset);

// Decodes the text bytes of a record by the charset of the font that draws them,
// character by character, so per-byte advances can be summed per character.
// Holds iconv handles: one decoder per thread.
class TextDecoder
{
public:
    struct Character
    {
        QString text; // one code point (two UTF-16 units outside the BMP)
        int byteOffset = 0;
        int byteCount = 0;
    };

    TextDecoder() = default;
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;
    ~TextDecoder();

    std::vector<Character> decode(QByteArrayView bytes, int charset);
    QString decodeString(QByteArrayView bytes, int charset);

private:
    void* converterFor(const QByteArray& encoding); // iconv_t, or null when unknown

    std::map<QByteArray, void*> converters_;
};

} // namespace tavro::wmf
