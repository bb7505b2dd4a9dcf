#pragma once

#include <QByteArrayView>
#include <QSize>

#include <optional>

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

} // namespace tavro
