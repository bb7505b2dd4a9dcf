/*
 * Writes into Format_RGB888 images a row at a time with memcpy, which relies on three bytes a
 * pixel and no gaps inside a row. fillRgbRows builds one row of the colour once and copies it into
 * each row of the clipped rectangle. copyRgbRows copies a part's rows without any clipping.
 */
#include "rgb_rows.h"

#include <cstring>
#include <vector>

namespace tavro {

void fillRgbRows(QImage& image, const QRect& rect, QRgb colour)
{
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return;
    std::vector<uchar> row(static_cast<std::size_t>(area.width()) * 3);
    for (std::size_t i = 0; i < row.size(); i += 3) {
        row[i] = uchar(qRed(colour));
        row[i + 1] = uchar(qGreen(colour));
        row[i + 2] = uchar(qBlue(colour));
    }
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(image.scanLine(y) + area.left() * 3, row.data(), row.size());
}

void copyRgbRows(QImage& image, QPoint at, const QImage& part)
{
    const std::size_t bytes = static_cast<std::size_t>(part.width()) * 3;
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(image.scanLine(at.y() + y) + at.x() * 3, part.constScanLine(y), bytes);
}

} // namespace tavro
