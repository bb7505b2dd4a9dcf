#pragma once

#include "views/control_view.h"

#include <QWidget>

namespace tavro::desktop {

// A control drawn by the program itself (labels, image elements, picture boxes). Mouse
// events reach the control in the toolkit's order: down, up, click; a second press in
// quick succession is a double-click followed by its up.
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

private:
    bool afterDoubleClick_ = false;
};

} // namespace tavro::desktop
