/*
 * Encodes a QImage as a single-frame GIF89a file byte by byte. writeGif reduces the image to an
 * 8-bit palette with diffuse dithering, reserving index 0 for transparency when the image has
 * alpha, then writes the header, a 256-entry global colour table, an optional graphic control
 * block, the image descriptor and the pixel indices. The indices go through lzwCompress, which
 * keeps the LZW string table as a dense code-by-index lookup and hands variable-width codes to
 * BitPacker, which packs them least significant bit first. The compressed bytes are cut into
 * sub-blocks of at most 255 bytes.
 */
#include "gif_writer.h"

#include <QFile>

#include <vector>

namespace {

class BitPacker
{
public:
    void write(int code, int bits)
    {
        // After each write fewer than 8 bits remain pending, so the 32-bit accumulator has room
        // for codes of GIF's 12-bit maximum width.
        buffer_ |= quint32(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_.append(char(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray finish()
    {
        // The last partial byte is flushed with its high bits zero.
        if (count_ > 0)
            bytes_.append(char(buffer_ & 0xFF));
        return bytes_;
    }

private:
    QByteArray bytes_;
    quint32 buffer_ = 0;
    int count_ = 0;
};

// Variable-length LZW as GIF defines it, with 8-bit indices.
QByteArray lzwCompress(const QImage& indexed)
{
    constexpr int minimumCodeSize = 8;
    // A minimum code size of 8 gives clear code 256 and end code 257, so the first new string gets
    // code 258.
    constexpr int clearCode = 1 << minimumCodeSize;
    constexpr int maxCode = 4095;
    // 4096 codes times 256 indices is 1,048,576 entries; 0 can mean none because no extended code
    // is below 258.
    std::vector<quint16> next(4096 * 256, 0); // code x index -> extended code, 0 = none
    BitPacker out;
    int codeSize = minimumCodeSize + 1;
    int lastCode = clearCode + 1;
    int current = -1;
    out.write(clearCode, codeSize);
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int index = line[x];
            // Only the image's first pixel lands here; after that current always holds a valid
            // code.
            if (current < 0) {
                current = index;
                continue;
            }
            if (const quint16 extended = next[current * 256 + index]) {
                current = extended;
                continue;
            }
            // The string current plus index is new: emit current, give the pair the next code (258
            // for the first) and start again from index.
            out.write(current, codeSize);
            next[current * 256 + index] = quint16(++lastCode);
            // When lastCode reaches 512 codes widen from 9 to 10 bits, and likewise at 1024 and
            // 2048.
            if (lastCode >= (1 << codeSize))
                ++codeSize;
            // At code 4095 the table is full, so a clear code is sent and the table and width
            // reset to their starting state.
            if (lastCode == maxCode) {
                out.write(clearCode, codeSize);
                std::fill(next.begin(), next.end(), 0);
                codeSize = minimumCodeSize + 1;
                lastCode = clearCode + 1;
            }
            current = index;
        }
    }
    out.write(current, codeSize);
    out.write(clearCode, codeSize);
    out.write(clearCode + 1, minimumCodeSize + 1);
    return out.finish();
}

void appendWord(QByteArray& bytes, int value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

} // namespace

bool writeGif(const QImage& image, const QString& path)
{
    const bool transparent = image.hasAlphaChannel();
    QImage source = image.convertToFormat(QImage::Format_ARGB32);
    // Index 0 is kept for transparency, so the colours get at most 255 entries.
    QImage opaque = source.convertToFormat(QImage::Format_RGB32);
    QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    QList<QRgb> palette = indexed.colorTable();
    if (transparent) {
        // Shifting every index up by one must stay within a byte, so the palette is cut to its
        // first 255 colours and the pixels remapped onto it.
        if (palette.size() > 255) {
            palette.resize(255);
            indexed = opaque.convertToFormat(QImage::Format_Indexed8, palette, Qt::DiffuseDither);
        }
        palette.prepend(qRgb(0, 0, 0));
        for (int y = 0; y < indexed.height(); ++y) {
            uchar* line = indexed.scanLine(y);
            const auto* alpha = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            for (int x = 0; x < indexed.width(); ++x)
                line[x] = qAlpha(alpha[x]) < 128 ? 0 : uchar(line[x] + 1);
        }
    }
    // Padding to 256 entries matches the table size declared in the header byte.
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray gif("GIF89a");
    appendWord(gif, image.width());
    appendWord(gif, image.height());
    // 0xF7 sets the global table flag, 8-bit colour resolution and a table size of 2 to the power
    // 7 + 1; the next two bytes are background index 0 and aspect ratio 0.
    gif.append(char(0xF7)); // global colour table of 256 entries
    gif.append(char(0));
    gif.append(char(0));
    for (QRgb colour : palette) {
        gif.append(char(qRed(colour)));
        gif.append(char(qGreen(colour)));
        gif.append(char(qBlue(colour)));
    }
    if (transparent) {
        // Block size 4, flags with the transparent bit set, then a zero delay, transparent index 0
        // and the block terminator.
        gif.append("\x21\xF9\x04\x01", 4); // graphic control: transparent index follows
        appendWord(gif, 0);
        gif.append(char(0));
        gif.append(char(0));
    }
    // Image descriptor at 0,0 covering the full size, no local table and no interlacing; the 8
    // that follows is the minimum code size lzwCompress uses.
    gif.append(char(0x2C));
    appendWord(gif, 0);
    appendWord(gif, 0);
    appendWord(gif, image.width());
    appendWord(gif, image.height());
    gif.append(char(0));
    gif.append(char(8));
    const QByteArray data = lzwCompress(indexed);
    // Each sub-block is preceded by its length, so 600 bytes go out as 255, 255 and 90; a
    // zero-length block then ends the data and 0x3B ends the file.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    gif.append(char(0x3B));

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size();
}
