#pragma once

#include <QString>

namespace tavro {

// The picture files the file lists show (in any letter case), and so what drops,
// placement and the viewer take: the first five are the program's own, the rest the
// types phones, the web and scanners bring today.
inline QString pictureFilePattern()
{
    return QStringLiteral("*.jpg;*.bmp;*.ico;*.gif;*.wmf;*.jpeg;*.jpe;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif");
}

} // namespace tavro
