#include "views/widgets/painted_control_widget.h"

#include "views/input_codes.h"

#include "platform/control.h"

#include <QMouseEvent>

namespace tavro::desktop {

PaintedControlWidget::PaintedControlWidget(ViewContext& context, Control& control, QWidget* parent)
    : QWidget(parent), ControlView(context, control)
{
    setMouseTracking(true);
}

void PaintedControlWidget::mousePressEvent(QMouseEvent* event)
{
    afterDoubleClick_ = false;
    const int button = buttonCode(event->button());
    const TwipsScale scale = binding().context().scale();
    const double x = scale.twipsX(event->position().x());
    const double y = scale.twipsY(event->position().y());
    binding().deliver([=](Control& control) {
        if (control.on.mouseDown)
            control.on.mouseDown(button, x, y);
    });
}

void PaintedControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int buttons = buttonsCode(event->buttons());
    const TwipsScale scale = binding().context().scale();
    const double x = scale.twipsX(event->position().x());
    const double y = scale.twipsY(event->position().y());
    binding().deliver([=](Control& control) {
        if (control.on.mouseMove)
            control.on.mouseMove(buttons, x, y);
    });
}

void PaintedControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const int button = buttonCode(event->button());
    const TwipsScale scale = binding().context().scale();
    const double x = scale.twipsX(event->position().x());
    const double y = scale.twipsY(event->position().y());
    // A click is a left press and release on the element; the release that ends a
    // double-click is no second click.
    const bool click =
        event->button() == Qt::LeftButton && !afterDoubleClick_ && rect().contains(event->pos());
    afterDoubleClick_ = false;
    binding().deliver([=](Control& control) {
        if (control.on.mouseUp)
            control.on.mouseUp(button, x, y);
    });
    if (click)
        binding().deliver([](Control& control) { control.userClick(); });
}

void PaintedControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    afterDoubleClick_ = true;
    binding().deliver([](Control& control) { control.userDblClick(); });
}

} // namespace tavro::desktop
