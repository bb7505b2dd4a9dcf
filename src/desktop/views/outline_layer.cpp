#include "views/outline_layer.h"

#include <QPainter>

namespace tavro::desktop {

OutlineLayer::OutlineLayer(QWidget* clientArea) : QWidget(clientArea)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    QWidget::hide();
}

void OutlineLayer::setOutlines(std::vector<Outline> outlines)
{
    if (outlines == outlines_)
        return;
    outlines_ = std::move(outlines);
    // Repainting the layer repaints what lies beneath it first, which clears old outlines.
    update();
    setVisible(!outlines_.empty());
}

void OutlineLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The toolkit's not-xor pen: visible on any colour.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setBrush(Qt::NoBrush);
    for (const Outline& outline : outlines_) {
        painter.setPen(QPen(outline.colour, 0));
        painter.drawRect(outline.rect.adjusted(0, 0, -1, -1));
    }
}

} // namespace tavro::desktop
