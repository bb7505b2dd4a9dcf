/*
 * Sends every mouse press, move, release and double-click on a painted control to the window's
 * pointer input, never to the base handlers. Only the gesture component turns them into the
 * control's events. Mouse tracking lets moves arrive with no button held.
 */
#include "views/widgets/painted_control_widget.h"

#include <QMouseEvent>

namespace tavro::desktop {

PaintedControlWidget::PaintedControlWidget(ViewContext& context, Control& control, QWidget* parent)
    : QWidget(parent), ControlView(context, control)
{
    setMouseTracking(true);
}

void PaintedControlWidget::mousePressEvent(QMouseEvent* event)
{
    binding().context().pointerInput(this, *event);
}

void PaintedControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    binding().context().pointerInput(this, *event);
}

void PaintedControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    binding().context().pointerInput(this, *event);
}

void PaintedControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    binding().context().pointerInput(this, *event);
}

} // namespace tavro::desktop
