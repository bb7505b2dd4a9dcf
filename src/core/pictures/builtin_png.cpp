#include "builtin_png.h"

#include <QtEndian>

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
// (zeros for the first row).
bool unfilter(uchar filter, uchar* row, const uchar* previous, qsizetype length, int pixelBytes)
{
    if (filter > 4)
        return false;
    for (qsizetype i = 0; i < length && filter != 0; ++i) {
        const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
        const int up = previous[i];
        const int upLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
        const int predicted = filter == 1   ? left
                              : filter == 2 ? up
                              : filter == 3 ? (left + up) / 2
                                            : paeth(left, up, upLeft);
        row[i] = static_cast<uchar>(row[i] + predicted);
    }
    return true;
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
    for (qsizetype at = signature.size(); !ended;) {
        if (file.size() - at < 12)
            return {};
        const quint32 length = bigEndian32(file.constData() + at);
        const QByteArray type = file.mid(at + 4, 4);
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
    if (pixelBytes == 0 || width == 0 || height == 0 || width > 4096 || height > 4096)
        return {};
    const qsizetype rowBytes = static_cast<qsizetype>(width) * pixelBytes;
    const qsizetype expected = (rowBytes + 1) * height;
    // qUncompress reads the stream's inflated size from four leading bytes.
    QByteArray sized(4, '\0');
    qToBigEndian(static_cast<quint32>(expected), sized.data());
    const QByteArray rows = qUncompress(sized + deflated);
    if (rows.size() != expected)
        return {};

    QImage image(static_cast<int>(width), static_cast<int>(height),
                 pixelBytes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray previous(rowBytes, '\0');
    QByteArray row(rowBytes, '\0');
    for (quint32 y = 0; y < height; ++y) {
        const char* filtered = rows.constData() + y * (rowBytes + 1);
        row = QByteArray(filtered + 1, rowBytes);
        auto* bytes = reinterpret_cast<uchar*>(row.data());
        if (!unfilter(static_cast<uchar>(filtered[0]), bytes,
                      reinterpret_cast<const uchar*>(previous.constData()), rowBytes, pixelBytes))
            return {};
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* pixel = bytes + x * pixelBytes;
            line[x] = qRgba(pixel[0], pixel[1], pixel[2], pixelBytes == 4 ? pixel[3] : 255);
        }
        previous.swap(row);
    }
    if (dotsPerMetreX > 0 && dotsPerMetreY > 0) {
        image.setDotsPerMeterX(dotsPerMetreX);
        image.setDotsPerMeterY(dotsPerMetreY);
    }
    return image;
}

} // namespace tavro
