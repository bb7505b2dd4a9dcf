#pragma once

#include <QByteArrayView>
#include <QSize>

#include <vector>

namespace tavro {

// What a JPEG file's markers say, walked without decoding anything.
struct JpegStructure
{
    struct Component
    {
        int horizontalSampling = 1;
        int verticalSampling = 1;
        int id = 0;
    };

    bool complete = false; // every segment whole, up to the end-of-image marker
    bool progressive = false;
    bool arithmetic = false; // arithmetic-coded rather than Huffman-coded
    int scans = 0;
    int firstScanComponents = 0;
    QSize frameSize; // of the first frame; empty when there is none
    std::vector<Component> components;
    // Bytes of the segments the reader keeps whole: comments, Exif and colour profiles.
    qint64 keptSegmentBytes = 0;
    qint64 scanWork65ths = 0; // see codedBlocks()

    // Whether the decoder must hold every coefficient of the picture until the last
    // scan: progressive files, and sequential ones whose components come in scans of
    // their own (which the first scan shows by listing fewer than the frame has).
    bool buffersWholePicture() const
    {
        return progressive || scans > 1 ||
               (firstScanComponents > 0 && size_t(firstScanComponents) < components.size());
    }
    // Bytes those coefficients take, whatever size the picture is decoded at.
    qint64 coefficientBytes() const;
    // Blocks the decoder walks over all scans together: its work, however few bytes
    // the scans hold.
    qint64 blockVisits() const;
    // The same, each scan's blocks weighed by the share of their coefficients it codes
    // (a scan of every coefficient of every component: each block once), which is what
    // arithmetic decoding costs, data or not.
    qint64 codedBlocks() const;
};

JpegStructure readJpegStructure(QByteArrayView bytes);

} // namespace tavro
