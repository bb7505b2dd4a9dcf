#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace tavro {

// A paper the page dialog offers, by the name its list shows.
struct Paper
{
    const char* name; // UTF-8
    double widthMm;   // portrait
    double heightMm;
};

// In the order the paper list shows them; the first is chosen at the first start.
inline constexpr std::array<Paper, 8> Papers = {{
    {"A4", 210, 297},
    {"A3", 297, 420},
    {"B5 (JIS)", 182, 257},
    {"B4 (JIS)", 257, 364},
    {"L判", 89, 127},
    {"2L判", 127, 178},
    {"はがき", 100, 148},
    {"Letter", 215.9, 279.4},
}};

inline constexpr std::array<int, 3> PrintResolutions = {150, 300, 600};
inline constexpr int MaxMarginMm = 50;

// How the sheet goes onto paper, as the page dialog sets it: remembered in the settings
// file after the layout records.
struct PageChoices
{
    int paper = 0; // index into Papers
    bool landscape = false;
    int marginMm = 10; // on every side
    int dpi = 300;
    bool pageNumbers = false;

    // The paper's size in millimetres, turned as the orientation says.
    QSizeF paperSizeMm() const;
    bool operator==(const PageChoices&) const = default;
};

QString paperName(int index);
// The index of the paper the list shows as `name`, if any.
std::optional<int> paperIndex(const QString& name);

// The choices as five values, in the order the settings file keeps them, and back.
// Values out of range give nothing, so a hand-edited file never yields a page that
// cannot be printed.
std::array<int16_t, 5> pageChoiceValues(const PageChoices& choices);
std::optional<PageChoices> pageChoicesFromValues(const std::array<int16_t, 5>& values);
// The labels the settings file writes before those values.
const std::array<QString, 5>& pageChoiceLabels();

} // namespace tavro
