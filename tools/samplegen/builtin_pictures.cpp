/*
 * Paints the placeholder preview with QPainter: a diagonal light-to-darker grey gradient fills the
 * image, then a camera made of rounded rectangles, circles and one small rectangle is drawn in
 * grey tones, with every size scaled from a unit of one tenth of the shorter side so the drawing
 * fits any aspect ratio.
 */
#include "builtin_pictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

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

    // For the 178 x 133 preview the unit is 13.3 pixels, so the 6 x 4 unit body is about 80 x 53
    // pixels.
    const double unit = qMin(area.width(), area.height()) / 10.0;
    const QPointF centre = area.center();
    const QColor ink(120, 126, 138);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The body sits 0.4 units below centre, leaving room for the raised top part that starts 0.8
    // units above the body's top edge.
    const QRectF body(centre.x() - unit * 3, centre.y() - unit * 1.6, unit * 6, unit * 4);
    painter.drawRoundedRect(body, unit * 0.6, unit * 0.6);
    painter.drawRoundedRect(
        QRectF(centre.x() - unit * 1.1, body.top() - unit * 0.8, unit * 2.2, unit * 1.2),
        unit * 0.3, unit * 0.3);
    const QPointF lens(centre.x(), body.center().y());
    painter.setBrush(QColor(226, 228, 234));
    // A light ring, then a dark lens inside it, then a small highlight up and to the left of the
    // lens centre.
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
