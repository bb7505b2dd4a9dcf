#include "builtin_pictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

#include <array>

QImage drawBuiltinPreview(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, QColor(232, 234, 238));
    gradient.setColorAt(1, QColor(196, 200, 208));
    painter.fillRect(area, gradient);

    const double unit = qMin(area.width(), area.height()) / 10.0;
    const QPointF centre = area.center();
    const QColor ink(120, 126, 138);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const QRectF body(centre.x() - unit * 3, centre.y() - unit * 1.6, unit * 6, unit * 4);
    painter.drawRoundedRect(body, unit * 0.6, unit * 0.6);
    painter.drawRoundedRect(
        QRectF(centre.x() - unit * 1.1, body.top() - unit * 0.8, unit * 2.2, unit * 1.2),
        unit * 0.3, unit * 0.3);
    const QPointF lens(centre.x(), body.center().y());
    painter.setBrush(QColor(226, 228, 234));
    painter.drawEllipse(lens, unit * 1.45, unit * 1.45);
    painter.setBrush(ink);
    painter.drawEllipse(lens, unit * 1.05, unit * 1.05);
    painter.setBrush(QColor(160, 166, 178));
    painter.drawEllipse(lens - QPointF(unit * 0.3, unit * 0.3), unit * 0.3, unit * 0.3);
    painter.setBrush(QColor(226, 228, 234));
    painter.drawRect(
        QRectF(body.right() - unit * 1.2, body.top() + unit * 0.45, unit * 0.7, unit * 0.4));
    return image;
}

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
