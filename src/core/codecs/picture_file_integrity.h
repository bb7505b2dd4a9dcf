#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tavro {

// Whether a file of the given Qt image format holds all the data its first image
// needs. Qt decodes a cut-off JPEG, BMP or GIF into a half-grey picture with only a
// warning; checking the file's structure first turns that into a load error.
// Formats without a check count as complete.
bool holdsCompletePicture(const QByteArray& format, QByteArrayView bytes);

} // namespace tavro
