/*
 * A transparent overlay covering the client area that draws a dragged element's outline with
 * inverted pixels; showAt moves and shows it.
 */
#include "views/drag_outline.h"

#include <QPainter>

namespace tavro::desktop {

DragOutline::DragOutline(QWidget* clientArea) : QWidget(clientArea)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void DragOutline::showAt(const QRect& rect)
{
    // The overlay always covers the whole client area; only the rectangle drawn inside it moves.
    if (QWidget* clientArea = parentWidget(); clientArea && geometry() != clientArea->rect())
        setGeometry(clientArea->rect());
    if (rect != outline_ || isHidden()) {
        outline_ = rect;
        update();
    }
    show();
    raise();
}

void DragOutline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Inverting what lies below keeps the outline visible on any colour.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 2, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the edge; the one-pixel inset keeps it inside the rectangle.
    painter.drawRect(QRectF(outline_).adjusted(1, 1, -1, -1));
}

} // namespace tavro::desktop
