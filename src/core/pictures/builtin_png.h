#pragma once

#include <QByteArray>
#include <QImage>

namespace tavro {

// Reads the PNG files built into the program: 8-bit RGB or RGBA, not interlaced. It
// exists so that the first window needs no image format plugin (the toolkit's reader
// loads every installed plugin to find one for PNG). Anything else gives a null image.
QImage readBuiltInPng(const QByteArray& file);

} // namespace tavro
