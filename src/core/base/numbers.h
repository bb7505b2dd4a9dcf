#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tavro {

// Twips: 1/1440 inch, the unit of every position and size.
using Twips = double;

// Nearest whole number, a half going to the even neighbour (720.5 -> 720, 721.5 -> 722).
double roundHalfEven(double value);

// A number typed as text: blanks around it are allowed, nothing else.
std::optional<double> parseNumber(const QString& text);

// Conversions to a 16-bit integer, nearest with halves to even. They throw
// PlatformError on a text that is not a number or on overflow.
int16_t toInt16(double value);
int16_t toInt16(const QString& text);
std::optional<int16_t> tryInt16(const QString& text);
// The nearest 16-bit integer, a value beyond the range held at its end.
int16_t clampedInt16(double value);

// A number as text: whole numbers without a fraction, others in their shortest form
// with up to `digits` significant digits.
QString formatNumber(double value, int digits = 15);

} // namespace tavro

#include <QJsonValue>

namespace tavro {

// A number for the state dump. A value that a 32-bit float holds exactly is written
// with the float's shortest digits (2666.667, not 2666.6666259765625).
QJsonValue numberJson(double value);

// A dynamic value for the state dump: the empty text until it is first set.
template <class T> QJsonValue dynamicJson(const std::optional<T>& value)
{
    return value ? numberJson(static_cast<double>(*value)) : QJsonValue(QString());
}

} // namespace tavro
