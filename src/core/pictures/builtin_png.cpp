/*
 * Decodes a narrow kind of PNG: 8-bit RGB or RGBA, not interlaced, at most 4096 pixels a side.
 * readBuiltInPng walks the chunks and collects the IDAT data. It inflates that data with
 * qUncompress, undoes each row's filter with unfilter, and packs the rows into an ARGB32 or RGB32
 * image. The density comes from a pHYs chunk given in metres.
 */
#include "builtin_png.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace tavro {
namespace {

quint32 bigEndian32(const char* bytes)
{
    return qFromBigEndian<quint32>(bytes);
}

int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes one row's filter in place; `previous` is the row above, already unfiltered
// (zeros for the first row). One loop a filter: the program's first frame waits for this.
bool unfilter(uchar filter, uchar* row, const uchar* previous, qsizetype length, int pixelBytes)
{
    // `first` is the number of bytes that have no left neighbour, capped at the row's length.
    const qsizetype first = std::min<qsizetype>(pixelBytes, length);
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (qsizetype i = first; i < length; ++i)
            row[i] = static_cast<uchar>(row[i] + row[i - pixelBytes]);
        return true;
    case 2:
        for (qsizetype i = 0; i < length; ++i)
            row[i] = static_cast<uchar>(row[i] + previous[i]);
        return true;
    case 3:
        // For the first pixel the left byte is zero, so Average adds half the byte above: a stored
        // 7 under a 9 becomes 7 + 4 = 11.
        for (qsizetype i = 0; i < first; ++i)
            row[i] = static_cast<uchar>(row[i] + previous[i] / 2);
        for (qsizetype i = first; i < length; ++i)
            row[i] = static_cast<uchar>(row[i] + (row[i - pixelBytes] + previous[i]) / 2);
        return true;
    case 4:
        // With nothing to the left, the predictor is the byte above.
        for (qsizetype i = 0; i < first; ++i)
            row[i] = static_cast<uchar>(row[i] + previous[i]);
        for (qsizetype i = first; i < length; ++i)
            row[i] = static_cast<uchar>(
                row[i] + paeth(row[i - pixelBytes], previous[i], previous[i - pixelBytes]));
        return true;
    // An unknown filter type makes the whole decode fail.
    default:
        return false;
    }
}

} // namespace

QImage readBuiltInPng(const QByteArray& file)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!file.startsWith(signature))
        return {};
    quint32 width = 0;
    quint32 height = 0;
    int pixelBytes = 0;
    int dotsPerMetreX = 0;
    int dotsPerMetreY = 0;
    QByteArray deflated;
    bool ended = false;
    // Walks the chunks from just after the signature until IEND. Every chunk spends 12 bytes on
    // length, type and CRC around its data.
    for (qsizetype at = signature.size(); !ended;) {
        if (file.size() - at < 12)
            return {};
        const quint32 length = bigEndian32(file.constData() + at);
        const QByteArray type = file.mid(at + 4, 4);
        // Rejects any length that would run past the file's end; the comparison is done in 64 bits
        // so that a huge length cannot wrap.
        if (length > static_cast<quint64>(file.size() - at - 12))
            return {};
        const char* data = file.constData() + at + 8;
        if (type == "IHDR") {
            if (length != 13)
                return {};
            width = bigEndian32(data);
            height = bigEndian32(data + 4);
            const uchar depth = data[8], colourType = data[9], interlace = data[12];
            if (depth != 8 || (colourType != 2 && colourType != 6) || interlace != 0)
                return {};
            pixelBytes = colourType == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            deflated.append(data, length);
        } else if (type == "pHYs" && length == 9 && data[8] == 1) {
            dotsPerMetreX = static_cast<int>(bigEndian32(data));
            dotsPerMetreY = static_cast<int>(bigEndian32(data + 4));
        } else if (type == "IEND") {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return {}; // a chunk a reader must understand, such as a palette
        }
        at += 12 + length;
    }
    // A missing IHDR leaves pixelBytes at 0. The 4096 limit also keeps `expected` well inside 32
    // bits: (4096 × 4 + 1) × 4096 is about 67 million bytes.
    if (pixelBytes == 0 || width == 0 || height == 0 || width > 4096 || height > 4096)
        return {};
    const qsizetype rowBytes = static_cast<qsizetype>(width) * pixelBytes;
    const qsizetype expected = (rowBytes + 1) * height;
    // qUncompress reads the stream's inflated size from four leading bytes.
    QByteArray sized(4, '\0');
    qToBigEndian(static_cast<quint32>(expected), sized.data());
    // Any inflated size other than `expected`, including an empty result, rejects the file.
    const QByteArray rows = qUncompress(sized + deflated);
    if (rows.size() != expected)
        return {};

    QImage image(static_cast<int>(width), static_cast<int>(height),
                 pixelBytes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray previous(rowBytes, '\0');
    QByteArray row(rowBytes, '\0');
    for (quint32 y = 0; y < height; ++y) {
        // Each stored row is its filter byte followed by rowBytes of data.
        const char* filtered = rows.constData() + y * (rowBytes + 1);
        auto* bytes = reinterpret_cast<uchar*>(row.data());
        std::copy_n(filtered + 1, rowBytes, row.data());
        if (!unfilter(static_cast<uchar>(filtered[0]), bytes,
                      reinterpret_cast<const uchar*>(previous.constData()), rowBytes, pixelBytes))
            return {};
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* pixel = bytes + x * pixelBytes;
            // ARGB32 holds straight alpha, as PNG stores it; an opaque picture gets alpha 255.
            line[x] = qRgba(pixel[0], pixel[1], pixel[2], pixelBytes == 4 ? pixel[3] : 255);
        }
        // Swapping turns the row just unfiltered into the next row's `previous` without copying,
        // and `row` is overwritten on the next pass anyway.
        previous.swap(row);
    }
    if (dotsPerMetreX > 0 && dotsPerMetreY > 0) {
        image.setDotsPerMeterX(dotsPerMetreX);
        image.setDotsPerMeterY(dotsPerMetreY);
    }
    return image;
}

} // namespace tavro
