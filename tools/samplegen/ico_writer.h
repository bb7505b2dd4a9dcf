#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Writes an icon file holding each image (at most 256 x 256) as a 32-bit bitmap with
// its transparency mask. Written here rather than by Qt, whose writer takes one
// image per file and leaves the mask's row padding uninitialised.
bool writeIco(const QList<QImage>& images, const QString& path);
