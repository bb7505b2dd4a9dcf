/*
 * Decodes the text bytes of a drawing record into single characters, using the encoding given by
 * the font's charset byte. Each result keeps the byte offset and byte count it came from, so
 * per-byte advances can be summed per character. iconv handles are opened lazily, one per encoding
 * name, and cached in converters_ until the decoder is destroyed. A failed open is cached too, so
 * it is not retried, and the text is then shown byte by byte. Bytes that do not convert become
 * replacement characters, and decoding goes on after them.
 */
#include "wmf_text_decoder.h"

#include <cerrno>
#include <iconv.h>

namespace tavro::wmf {
namespace {

// The value iconv_open returns on failure. It is stored in the cache like a real handle, so it
// must be tested before any use or close.
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

} // namespace

QByteArray encodingForCharset(int charset)
{
    // Any charset not listed here falls to the default case, so the result is never empty.
    switch (charset) {
    case 2: // symbol fonts: the bytes are glyph codes
        return QByteArrayLiteral("ISO-8859-1");
    case 77:
        return QByteArrayLiteral("MACINTOSH");
    case 128:
        return QByteArrayLiteral("CP932");
    case 129:
        return QByteArrayLiteral("CP949");
    case 130:
        return QByteArrayLiteral("JOHAB");
    case 134:
        return QByteArrayLiteral("CP936");
    case 136:
        return QByteArrayLiteral("CP950");
    case 161:
        return QByteArrayLiteral("CP1253");
    case 162:
        return QByteArrayLiteral("CP1254");
    case 163:
        return QByteArrayLiteral("CP1258");
    case 177:
        return QByteArrayLiteral("CP1255");
    case 178:
        return QByteArrayLiteral("CP1256");
    case 186:
        return QByteArrayLiteral("CP1257");
    case 204:
        return QByteArrayLiteral("CP1251");
    case 222:
        return QByteArrayLiteral("CP874");
    case 238:
        return QByteArrayLiteral("CP1250");
    case 255:
        return QByteArrayLiteral("CP437");
    default: // ANSI and default
        return QByteArrayLiteral("CP1252");
    }
}

TextDecoder::~TextDecoder()
{
    // Handles whose open failed were cached as NoConverter and are never closed.
    for (auto& [encoding, converter] : converters_) {
        if (converter != NoConverter)
            iconv_close(static_cast<iconv_t>(converter));
    }
}

void* TextDecoder::converterFor(const QByteArray& encoding)
{
    // The first request for an encoding opens the handle and caches it, whether or not the open
    // succeeds, so later calls only do a map lookup.
    auto found = converters_.find(encoding);
    if (found == converters_.end())
        found = converters_.emplace(encoding, iconv_open("UTF-32LE", encoding.constData())).first;
    return found->second;
}

std::vector<TextDecoder::Character> TextDecoder::decode(QByteArrayView bytes, int charset)
{
    std::vector<Character> characters;
    const auto converter = static_cast<iconv_t>(converterFor(encodingForCharset(charset)));
    // Each byte becomes the character with the same code (0–255) and covers exactly one byte.
    if (converter == NoConverter) { // iconv without that table: keep the bytes readable
        for (qsizetype i = 0; i < bytes.size(); ++i)
            characters.push_back({QString(QChar(uchar(bytes[i]))), int(i), 1});
        return characters;
    }
    // Null arguments put a cached handle back into its initial shift state, because a previous
    // call may have left it partway through a sequence.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);

    qsizetype position = 0;
    while (position < bytes.size()) {
        // An output room of one code point makes iconv stop after each character.
        char32_t codePoint = 0;
        char* in = const_cast<char*>(bytes.data() + position);
        size_t inLeft = size_t(bytes.size() - position);
        char* out = reinterpret_cast<char*>(&codePoint);
        size_t outLeft = sizeof(codePoint);
        const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
        const int error = converted == size_t(-1) ? errno : 0;
        // How far iconv advanced the input pointer, which can be more than one byte for multibyte
        // encodings. For example, a two-byte character gives 2.
        const auto consumed = qsizetype(in - (bytes.data() + position));

        // A full output slot means exactly one code point was produced from `consumed` bytes.
        if (outLeft == 0 && consumed > 0) {
            characters.push_back({QString::fromUcs4(&codePoint, 1), int(position), int(consumed)});
            position += consumed;
            continue;
        }
        if (consumed > 0) // shift sequences that wrote nothing
        {
            position += consumed;
            continue;
        }
        // Invalid, incomplete or unconvertible: one replacement per byte, then go on.
        const int skipped = error == EINVAL ? int(bytes.size() - position) : 1;
        characters.push_back({QString(QChar::ReplacementCharacter), int(position), skipped});
        position += skipped;
        // Resets the shift state so that the failed sequence does not affect the bytes that
        // follow.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    return characters;
}

QString TextDecoder::decodeString(QByteArrayView bytes, int charset)
{
    QString text;
    // Joins the per-character texts, replacement characters included. The text therefore always
    // has one entry for each decoded or skipped span.
    for (const Character& character : decode(bytes, charset))
        text += character.text;
    return text;
}

} // namespace tavro::wmf
