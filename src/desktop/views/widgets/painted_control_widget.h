#pragma once

#include "views/control_view.h"

#include <QWidget>

namespace tavro::desktop {

// A control drawn by the program itself (labels, image elements, picture boxes). Its
// mouse input goes to the window's gesture component, which makes the toolkit's events
// of it.
class PaintedControlWidget : public QWidget, public ControlView
{
public:
    PaintedControlWidget(ViewContext& context, Control& control, QWidget* parent);

    QWidget* widget() override { return this; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace tavro::desktop
