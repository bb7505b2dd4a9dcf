/*
 * Converts typed text and doubles into 16-bit integers and back into text or JSON numbers. Text
 * goes through parseNumber, then rounding with halves to even, then a range check. The converters
 * throw PlatformError, which tryInt16 turns into an empty result.
 */
#include "numbers.h"

#include "base/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro {

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

std::optional<double> parseNumber(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'+'))
        trimmed.remove(0, 1);
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int16_t toInt16(double value)
{
    const double rounded = roundHalfEven(value);
    // The range is checked after rounding: 32767.4 rounds to 32767 and passes, 32767.5 rounds to
    // the even 32768 and throws, and -32768.5 rounds to -32768 and passes.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int16_t>::min() ||
        rounded > std::numeric_limits<int16_t>::max())
        throw PlatformError(QStringLiteral("overflow: %1").arg(value));
    return static_cast<int16_t>(rounded);
}

int16_t toInt16(const QString& text)
{
    const auto number = parseNumber(text);
    if (!number)
        throw PlatformError(QStringLiteral("not a number: \"%1\"").arg(text));
    return toInt16(*number);
}

std::optional<int16_t> tryInt16(const QString& text)
{
    try {
        return toInt16(text);
    } catch (const PlatformError&) {
        return std::nullopt;
    }
}

int16_t clampedInt16(double value)
{
    // Clamping first leaves only a NaN, which std::clamp returns unchanged, to reach the throw in
    // toInt16.
    return toInt16(std::clamp(value, double(std::numeric_limits<int16_t>::min()),
                              double(std::numeric_limits<int16_t>::max())));
}

QString formatNumber(double value, int digits)
{
    // Whole values under 1e15 in magnitude go through long long, so 3.0 gives "3" and -0.0 gives
    // "0"; fractional ones use the 'g' form.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    QString text = QString::number(value, 'g', digits);
    return text;
}

} // namespace tavro

#include <charconv>

namespace tavro {

QJsonValue numberJson(double value)
{
    // Only a fractional value that a float holds exactly is rewritten: to_chars writes the float's
    // shortest digits and strtod reads them back as the nearest double.
    const auto single = static_cast<float>(value);
    if (std::isfinite(value) && value != std::floor(value) &&
        static_cast<double>(single) == value) {
        char digits[32];
        const auto result = std::to_chars(digits, digits + sizeof digits, single);
        return std::strtod(std::string(digits, result.ptr).c_str(), nullptr);
    }
    return value;
}

} // namespace tavro
