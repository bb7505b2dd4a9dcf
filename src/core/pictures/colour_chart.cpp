#include "colour_chart.h"

#include <QColor>
#include <QPainter>

#include <array>

namespace tavro {

QImage drawColourChart(QSize size)
{
    constexpr int kBlocks = 6;
    constexpr int kColumnsPerBlock = 6;
    constexpr int kColumns = kBlocks * kColumnsPerBlock;
    struct Shade
    {
        double lightness;
        double saturation;
    };
    constexpr std::array<Shade, 5> kShades{
        {{0.86, 0.75}, {0.72, 0.85}, {0.56, 0.90}, {0.40, 0.85}, {0.25, 0.75}}};
    constexpr int kRows = int(kShades.size()) + 1; // the last row is grey

    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // Cell edges are spread evenly so the grid fills the chart exactly.
    const auto edge = [](int index, int count, int length) { return index * length / count; };
    for (int row = 0; row < kRows; ++row) {
        const int top = edge(row, kRows, size.height());
        const int bottom = edge(row + 1, kRows, size.height());
        for (int column = 0; column < kColumns; ++column) {
            const int left = edge(column, kColumns, size.width());
            const int right = edge(column + 1, kColumns, size.width());
            QColor colour;
            if (row == kRows - 1) {
                const int grey = 255 - column * 255 / (kColumns - 1);
                colour = QColor(grey, grey, grey);
            } else {
                // Within a block the hue drifts a little, so the blocks join into a
                // full wheel.
                const double hue = (column * 10.0) / 360.0;
                colour = QColor::fromHslF(float(hue), float(kShades[row].saturation),
                                          float(kShades[row].lightness));
            }
            painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), colour);
        }
    }
    return image;
}

} // namespace tavro
