/*
 * Turns the page dialog's choices into a paper size, list names and the five numbers the settings
 * file stores. It also checks stored numbers before they become choices again. For valid choices,
 * pageChoiceValues and pageChoicesFromValues undo each other. pageChoiceLabels supplies the text
 * written before each value.
 */
#include "page_choices.h"

#include <algorithm>

namespace tavro {

QSizeF PageChoices::paperSizeMm() const
{
    // An index outside the list falls back to the nearest end, so -3 gives A4 and 12 gives Letter.
    // The size is therefore always that of a listed paper.
    const Paper& p = Papers[static_cast<std::size_t>(std::clamp(paper, 0, int(Papers.size()) - 1))];
    return landscape ? QSizeF(p.heightMm, p.widthMm) : QSizeF(p.widthMm, p.heightMm);
}

QString paperName(int index)
{
    if (index < 0 || index >= int(Papers.size()))
        return QString();
    return QString::fromUtf8(Papers[static_cast<std::size_t>(index)].name);
}

std::optional<int> paperIndex(const QString& name)
{
    for (int i = 0; i < int(Papers.size()); ++i) {
        // Only the searched name is trimmed, so " A3 " finds index 1. Apart from that, names must
        // match exactly.
        if (paperName(i) == name.trimmed())
            return i;
    }
    return std::nullopt;
}

std::array<int16_t, 5> pageChoiceValues(const PageChoices& choices)
{
    return {int16_t(choices.paper), int16_t(choices.landscape ? 1 : 0), int16_t(choices.marginMm),
            int16_t(choices.dpi), int16_t(choices.pageNumbers ? 1 : 0)};
}

std::optional<PageChoices> pageChoicesFromValues(const std::array<int16_t, 5>& values)
{
    // Each flag must be stored as exactly 0 or 1. A 2 rejects the whole set rather than reading as
    // true.
    const auto flag = [](int16_t v) { return v == 0 || v == 1; };
    const bool knownDpi = std::find(PrintResolutions.begin(), PrintResolutions.end(), values[3]) !=
                          PrintResolutions.end();
    // All values are checked together. For example {8,0,10,300,0} fails because the papers are
    // 0..7, and {0,0,10,200,0} fails because 200 is not one of 150, 300 or 600.
    if (values[0] < 0 || values[0] >= int(Papers.size()) || !flag(values[1]) || values[2] < 0 ||
        values[2] > MaxMarginMm || !knownDpi || !flag(values[4]))
        return std::nullopt;
    return PageChoices{values[0], values[1] == 1, values[2], values[3], values[4] == 1};
}

const std::array<QString, 5>& pageChoiceLabels()
{
    static const std::array<QString, 5> labels = {
        QStringLiteral("用紙；"), QStringLiteral("用紙の向き；"), QStringLiteral("余白(mm)；"),
        QStringLiteral("解像度(dpi)；"), QStringLiteral("ページ番号；")};
    return labels;
}

} // namespace tavro
