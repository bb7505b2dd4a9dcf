#include "jpeg_structure.h"

#include "base/checked_math.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace tavro {
namespace {

quint8 byteAt(QByteArrayView bytes, qsizetype at)
{
    return quint8(bytes[at]);
}

bool isFrameMarker(quint8 marker)
{
    // Start-of-frame markers; 0xC4, 0xC8 and 0xCC are tables and a reserved code.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressiveFrame(quint8 marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

void readFrame(QByteArrayView segment, quint8 marker, JpegStructure& jpeg)
{
    // Precision, height, width, component count, then three bytes a component.
    if (segment.size() < 6)
        return;
    const int height = qFromBigEndian<quint16>(segment.data() + 1);
    const int width = qFromBigEndian<quint16>(segment.data() + 3);
    const int count = byteAt(segment, 5);
    if (segment.size() < 6 + 3 * qsizetype(count))
        return;
    jpeg.frameSize = QSize(width, height);
    jpeg.progressive = isProgressiveFrame(marker);
    jpeg.arithmetic = marker >= 0xC9;
    for (int i = 0; i < count; ++i) {
        const quint8 sampling = byteAt(segment, 6 + 3 * i + 1);
        jpeg.components.push_back(
            {std::max(1, sampling >> 4), std::max(1, sampling & 0x0F), byteAt(segment, 6 + 3 * i)});
    }
}

// Blocks of 8 x 8 coefficients one component holds, rounded up to whole units of the
// largest sampling: what the decoder allocates.
qint64 componentBlocks(const JpegStructure& jpeg, const JpegStructure::Component& component)
{
    int maxH = 1;
    int maxV = 1;
    for (const auto& each : jpeg.components) {
        maxH = std::max(maxH, each.horizontalSampling);
        maxV = std::max(maxV, each.verticalSampling);
    }
    const qint64 unitsAcross = (jpeg.frameSize.width() + 8 * maxH - 1) / (8 * maxH);
    const qint64 unitsDown = (jpeg.frameSize.height() + 8 * maxV - 1) / (8 * maxV);
    return unitsAcross * component.horizontalSampling * unitsDown * component.verticalSampling;
}

qint64 totalBlocks(const JpegStructure& jpeg)
{
    if (jpeg.components.empty() || jpeg.frameSize.isEmpty())
        return 0;
    qint64 blocks = 0;
    for (const auto& component : jpeg.components)
        blocks += componentBlocks(jpeg, component);
    return blocks;
}

// A scan's blocks, each counted by the coefficients it codes and one more for the
// block itself, in 65ths: a scan coding every coefficient of every component counts
// each block once.
void countScanWork(QByteArrayView scan, JpegStructure& jpeg)
{
    if (scan.isEmpty() || jpeg.frameSize.isEmpty())
        return;
    const int count = byteAt(scan, 0);
    if (scan.size() < 1 + 2 * qsizetype(count) + 2)
        return;
    qint64 blocks = 0;
    for (int i = 0; i < count; ++i) {
        const quint8 id = byteAt(scan, 1 + 2 * i);
        for (const auto& component : jpeg.components) {
            if (component.id == id)
                blocks += componentBlocks(jpeg, component);
        }
    }
    const int first = byteAt(scan, 1 + 2 * count);
    const int last = std::max(first, int(byteAt(scan, 2 + 2 * count)));
    jpeg.scanWork65ths = checkedAdd(jpeg.scanWork65ths, blocks * (last - first + 2))
                             .value_or(std::numeric_limits<qint64>::max());
}

} // namespace

qint64 JpegStructure::coefficientBytes() const
{
    return totalBlocks(*this) * 64 * 2;
}

qint64 JpegStructure::codedBlocks() const
{
    return scanWork65ths / 65;
}

qint64 JpegStructure::blockVisits() const
{
    return checkedMul(totalBlocks(*this), std::max(scans, 1))
        .value_or(std::numeric_limits<qint64>::max());
}

// Walks the marker segments up to the end-of-image marker. Entropy-coded data never
// holds 0xFF followed by anything but 0x00 or a restart marker, so the next real
// marker can be found by scanning; an embedded thumbnail's markers sit inside an APP
// segment and are skipped by its length.
JpegStructure readJpegStructure(QByteArrayView bytes)
{
    JpegStructure jpeg;
    const qsizetype size = bytes.size();
    if (size < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8)
        return jpeg;
    qsizetype at = 2;
    while (at + 1 < size) {
        if (byteAt(bytes, at) != 0xFF) {
            // Entropy-coded data, or junk between segments: on to the next 0xFF at once,
            // as a byte-by-byte walk through megabytes of scan data is what takes time.
            const void* next = std::memchr(bytes.data() + at, 0xFF, size_t(size - at));
            if (!next)
                return jpeg;
            at = static_cast<const char*>(next) - bytes.data();
            continue;
        }
        const quint8 marker = byteAt(bytes, at + 1);
        const bool restart = marker >= 0xD0 && marker <= 0xD7;
        if (marker == 0xFF) {
            ++at; // fill byte
        } else if (marker == 0x00 || restart) {
            at += 2; // stuffed byte or restart inside a scan
        } else if (marker == 0xD9) {
            jpeg.complete = true;
            return jpeg;
        } else if (marker == 0x01) {
            at += 2;
        } else {
            if (at + 4 > size)
                return jpeg;
            const qsizetype length = qFromBigEndian<quint16>(bytes.data() + at + 2);
            if (length < 2 || at + 2 + length > size)
                return jpeg;
            if (isFrameMarker(marker) && jpeg.frameSize.isEmpty()) {
                readFrame(bytes.sliced(at + 4, length - 2), marker, jpeg);
            } else if (marker == 0xDA) {
                if (jpeg.scans++ == 0 && length > 2)
                    jpeg.firstScanComponents = byteAt(bytes, at + 4);
                countScanWork(bytes.sliced(at + 4, length - 2), jpeg);
            } else if (marker == 0xFE || marker == 0xE1 || marker == 0xE2) {
                jpeg.keptSegmentBytes += length;
            }
            at += 2 + length;
        }
    }
    return jpeg;
}

} // namespace tavro
