#pragma once

#include <QByteArrayView>
#include <QSize>

#include <optional>
#include <vector>

namespace tavro {

// What a PNG, WebP or TIFF file declares of its first picture, from its headers alone.
struct DeclaredPicture
{
    QSize size;
    int bytesPerPixel = 4; // of the image its decoder makes: 8 for 16-bit samples
    bool animated = false; // a WebP animation: the decoder keeps a canvas beside the frame
};

std::optional<DeclaredPicture> readPngHeader(QByteArrayView bytes);
std::optional<DeclaredPicture> readWebpHeader(QByteArrayView bytes);
// The first directory's picture; nothing when the directory lies outside the file.
std::optional<DeclaredPicture> readTiffHeader(QByteArrayView bytes);

// One page of a TIFF: its picture, and whether the file marks it a reduced copy of the
// picture (a smaller rendition that the file keeps beside it), not a page of its own.
struct TiffDirectory
{
    DeclaredPicture picture;
    bool reduced = false;
};

// The file's first `most` pages in order, as far as their directories lie in the file
// and follow one another forward.
std::vector<TiffDirectory> readTiffDirectories(QByteArrayView bytes, int most);

} // namespace tavro
