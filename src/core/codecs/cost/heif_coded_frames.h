#pragma once

#include <QByteArrayView>
#include <QSize>

namespace tavro {

// The largest frame that the pictures of a HEIF or AVIF file announce to their
// decoders: the sizes in the HEVC sequence parameter sets and the AV1 sequence headers,
// found in the codec configuration properties and in the data of every coded item, and
// the canvases of grids and overlays. A decoder allocates its frames by these numbers,
// whatever size the file's own image properties declare. An empty size when the file
// announces none; the largest size there is when its item locations cannot be read as
// the format writes them.
QSize largestCodedFrame(QByteArrayView file);

} // namespace tavro
