/*
 * Converts between the packed Colour and QColor, and looks up the standard 16-colour palette.
 */
#include "colour.h"

#include <array>

namespace tavro {

Colour standardColour(int index)
{
    static constexpr std::array<Colour, 16> palette = {
        rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
        rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
        rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};
    // Masking keeps any index in 0..15, so at() never throws: 17 gives entry 1, and -1 gives entry
    // 15.
    return palette.at(static_cast<std::size_t>(index & 15));
}

QColor toQColor(Colour colour)
{
    // Any negative value, such as NoColour, gives an invalid QColor, which fromQColor turns back
    // into NoColour.
    if (colour < 0)
        return QColor();
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Colour fromQColor(const QColor& colour)
{
    if (!colour.isValid())
        return NoColour;
    return rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace tavro
