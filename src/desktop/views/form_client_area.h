#pragma once

#include "views/control_view.h"

#include <QLine>
#include <QWidget>

#include <map>
#include <vector>

namespace tavro::desktop {

// The client area of a window: its back colour, lines and run-time drawing, one widget
// per control in stacking order, and the mouse on the window's own background.
class FormClientArea : public QWidget
{
public:
    FormClientArea(ViewContext& context, QWidget* parent);

    void syncFromState(Form& form);
    void pictureArrived(const QString& source);

    // The view of the control whose widget holds `widget`, if any.
    ControlView* controlViewOf(const QWidget* widget) const;
    ControlView* controlViewOf(const QString& name, int index = -1) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ControlView* viewFor(Form& form, Control& control);
    void place(Form& form, Control& control, ControlView& view);
    void remove(ControlView* view);
    void restack(const std::vector<QWidget*>& order);
    void deliverToForm(const std::function<void(Form&)>& event);
    bool backdropChanged(const Form& form);

    ViewContext& context_;
    std::map<ObjectId, ControlView*> views_; // by control id
    std::map<const QWidget*, ControlView*> byWidget_;
    std::vector<QWidget*> stacking_;
    bool afterDoubleClick_ = false;
    int backColour_ = -2;
    // What the background showed when last painted: lines and run-time drawing.
    std::vector<QLine> lines_;
    QString surfaceKey_;
};

} // namespace tavro::desktop
