/*
 * Converts a decoded picture's pixels to sRGB only when it carries a valid colour space other than
 * sRGB, and can tag a picture as sRGB without touching its pixels.
 */
#include "srgb_conversion.h"

#include <QColorSpace>

namespace tavro {

bool needsSrgbConversion(const QImage& image)
{
    const QColorSpace space = image.colorSpace();
    return !image.isNull() && space.isValid() && space != QColorSpace(QColorSpace::SRgb);
}

void convertToSrgb(QImage& image)
{
    if (!needsSrgbConversion(image))
        return;
    image.convertToColorSpace(QColorSpace::SRgb);
}

QImage markedAsSrgb(QImage image)
{
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

} // namespace tavro
