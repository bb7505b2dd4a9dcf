/*
 * Default answers for a view that shows a single control: every point of its widget belongs to
 * that control, and so does its focus.
 */
#include "views/control_view.h"

namespace tavro::desktop {

Control* ControlView::elementAt(QPoint, const QWidget*) const
{
    return binding_.control();
}

bool ControlView::releaseClicks(QPoint) const
{
    return true;
}

QPointF ControlView::localTwips(const Control&, QPointF pixel) const
{
    return binding_.context().scale().twipsAt(pixel);
}

Control* ControlView::focusedControl(const QWidget*) const
{
    return binding_.control();
}

} // namespace tavro::desktop
