#pragma once

#include <QByteArray>
#include <QImage>

namespace tavro {

// A PNG file of the picture, 8 bits a channel: RGB when it is opaque, RGBA (straight
// alpha) when it has an alpha channel. Each row gets the filter that leaves the least to
// compress; the rows are deflated at a fast level in strips, one strip a core, joined
// into one stream. Empty when the picture is null or memory runs out.
QByteArray encodePng(const QImage& image);

} // namespace tavro
