#pragma once

#include <QColor>

#include <cstdint>

namespace tavro {

// A colour as the program stores it: 24-bit RGB with red in the lowest byte;
// -1 is no colour.
using Colour = int32_t;
constexpr Colour NoColour = -1;

constexpr Colour rgb(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// Entry 0..15 of the standard 16-colour palette.
Colour standardColour(int index);

// The system's button-face colour, as captions use it by default.
constexpr Colour ButtonFace = rgb(0xF0, 0xF0, 0xF0);

QColor toQColor(Colour colour);
Colour fromQColor(const QColor& colour);

} // namespace tavro
