/*
 * Paints a flat push button: a fill, a black outline, a one-pixel bevel inside it, the centred
 * caption with its mnemonic shown, and a dotted box when focused.
 */
#include "views/widgets/flat_button_look.h"

#include <QPainter>

namespace tavro::desktop {
namespace {

const QColor Outline(0, 0, 0);
const QColor Highlight(255, 255, 255);
const QColor Shadow(128, 128, 128);

void drawEdge(QPainter& painter, const QRect& box, const QColor& topLeft, const QColor& bottomRight)
{
    painter.setPen(topLeft);
    // The top and left lines stop a pixel short, so the bottom-right colour owns the corners.
    painter.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
    painter.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
    painter.setPen(bottomRight);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}

} // namespace

void paintFlatButton(QPainter& painter, const QRect& rect, const QPalette& palette,
                     const QString& caption, bool pressed, bool focused, bool enabled)
{
    // A button narrower or shorter than two pixels draws nothing.
    if (rect.width() < 2 || rect.height() < 2)
        return;
    // save and restore hand the painter back to the caller as it came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, palette.color(QPalette::Button));

    painter.setPen(Outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const QRect bevel = rect.adjusted(1, 1, -1, -1);
    // The bevel is drawn only when the space inside the outline is more than a pixel each way.
    if (bevel.width() > 1 && bevel.height() > 1) {
        // Pressed, the shadow lies top-left and the button colour bottom-right, so the face looks
        // sunk.
        if (pressed)
            drawEdge(painter, bevel, Shadow, palette.color(QPalette::Button));
        else
            drawEdge(painter, bevel, Highlight, Shadow);
    }

    // The caption moves down and right by a pixel while the button is held.
    const QRect textBox = rect.translated(pressed ? QPoint(1, 1) : QPoint());
    // A disabled button takes its caption colour from the palette's disabled group.
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette.color(group, QPalette::ButtonText));
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextShowMnemonic, caption);

    if (focused) {
        QPen dotted(palette.color(QPalette::ButtonText), 1, Qt::DotLine);
        painter.setPen(dotted);
        // The focus box sits a few pixels inside the outline, clear of the bevel.
        painter.drawRect(rect.adjusted(3, 3, -4, -4));
    }
    painter.restore();
}

} // namespace tavro::desktop
