/*
 * Qt widgets for labels, image elements and picture boxes. Each syncFromState compares the
 * control's current look with the copy it kept and calls update only on a difference. paintEvent
 * then finds the control again through the binding and paints from the control itself, doing
 * nothing once the control is gone. PictureWidget keeps the picture shown, so a rendition arriving
 * under its key repaints only the widgets showing it.
 */
#include "views/widgets/element_widgets.h"

#include "forms/controls.h"
#include "forms/element_painter.h"
#include "forms/picture_controls.h"

#include <QPainter>

namespace tavro::desktop {

LabelWidget::LabelWidget(ViewContext& context, Control& control, QWidget* parent)
    : PaintedControlWidget(context, control, parent)
{
}

void LabelWidget::syncFromState(Control& control)
{
    // The control passed must be a Label: the cast is unchecked.
    const auto& label = static_cast<const Label&>(control);
    Look look{label.caption(),
              label.font(),
              label.backColor(),
              label.foreColor(),
              static_cast<int>(label.backStyle()),
              static_cast<int>(label.borderStyle()),
              static_cast<int>(label.alignment())};
    // An unchanged look asks for no repaint.
    if (look == look_)
        return;
    look_ = look;
    update();
}

void LabelWidget::paintEvent(QPaintEvent*)
{
    const auto* label = binding().as<Label>();
    if (!label)
        return;
    QPainter painter(this);
    // Painted at the window's dots per inch, so the text is sized as the window's scale has it.
    paintLabel(painter, *label, QRectF(rect()), binding().context().scale().dotsPerInch());
}

void PictureWidget::pictureArrived(const RenditionKey& key)
{
    if (picture_.renditionKey() == key)
        update();
}

ImageElementWidget::ImageElementWidget(ViewContext& context, Control& control, QWidget* parent)
    : PictureWidget(context, control, parent)
{
}

void ImageElementWidget::syncFromState(Control& control)
{
    const auto& image = static_cast<const ImageElement&>(control);
    // Picture, stretch and border are all compared, so a change to any one of them repaints.
    if (image.picture() == picture() && image.stretch() == stretch_ && image.hasBorder() == border_)
        return;
    setPicture(image.picture());
    stretch_ = image.stretch();
    border_ = image.hasBorder();
    update();
}

void ImageElementWidget::paintEvent(QPaintEvent*)
{
    const auto* image = binding().as<ImageElement>();
    if (!image)
        return;
    QPainter painter(this);
    // One picture alone (the viewer's, the placement preview): its tile-size copy is
    // decoded here at once, a millisecond, so that it stands in, enlarged, from the
    // first paint until the sharper rendition arrives.
    paintImageElement(painter, *image, QRectF(rect()), ScreenPixels::Asked, TileDecode::Now);
}

PictureBoxWidget::PictureBoxWidget(ViewContext& context, Control& control, QWidget* parent)
    : PictureWidget(context, control, parent)
{
}

void PictureBoxWidget::syncFromState(Control& control)
{
    const auto& box = static_cast<const PictureBox&>(control);
    // QImage's cache key changes whenever the image's content does, so new drawing on the box
    // shows as a new key; no drawing counts as key 0.
    const qint64 drawingKey = box.drawing().isNull() ? 0 : box.drawing().cacheKey();
    if (box.picture() == picture() && box.backColor() == backColour_ &&
        box.hasBorder() == border_ && drawingKey == drawingKey_)
        return;
    setPicture(box.picture());
    backColour_ = box.backColor();
    border_ = box.hasBorder();
    drawingKey_ = drawingKey;
    update();
}

void PictureBoxWidget::paintEvent(QPaintEvent*)
{
    const auto* box = binding().as<PictureBox>();
    if (!box)
        return;
    QPainter painter(this);
    // Layers run back colour, picture, drawing, then border, each over the last.
    painter.fillRect(rect(), toQColor(box->backColor()));
    paintPictureBoxPicture(painter, *box);
    if (!box->drawing().isNull())
        painter.drawImage(QPoint(0, 0), box->drawing());
    if (box->hasBorder()) {
        painter.setPen(Qt::black);
        // Pulled in by one pixel at the right and bottom, so the one-pixel pen stays inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace tavro::desktop
