#pragma once

#include "views/control_view.h"

#include "forms/gesture_composer.h"

#include <QLine>
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

namespace tavro::desktop {

class DragOutline;
class OutlineLayer;

// The client area of a window: its back colour, lines and run-time drawing, one widget
// per control in stacking order (a painted surface draws the elements lying on it), and
// the window's pointer input. Mouse input from any of its widgets comes here and goes to
// the gesture component, with this area as the space that hit-tests and converts
// points (client-area pixels).
class FormClientArea : public QWidget, public PointerSpace
{
    Q_OBJECT

public:
    FormClientArea(ViewContext& context, QWidget* parent);

    void syncFromState(Form& form);
    void pictureArrived(const RenditionKey& key);

    // The view of the control whose widget holds `widget`, if any.
    ControlView* controlViewOf(const QWidget* widget) const;
    ControlView* controlViewOf(const QString& name, int index = -1) const;

    // The control in focus while `focus`, a widget of this area, has the keyboard focus;
    // the window itself when none is.
    ElementHandle focusOf(const QWidget* focus) const;

    // Mouse input that `receiver`, this area or a widget in it, got from the toolkit.
    void pointerInput(QWidget* receiver, const QMouseEvent& event);
    // The wheel over `receiver`: says whether the window scrolled by it.
    bool wheelInput(QWidget* receiver, const QWheelEvent& event);

    // PointerSpace
    ElementHandle elementAt(QPointF point) const override;
    QPointF toElement(const ElementHandle& element, QPointF point) const override;
    bool isOver(const ElementHandle& element, QPointF point) const override;
    DropPlace dropPlaceAt(QPointF point) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;
    // Files dragged from another program; the window's own drags never come this way.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ControlView* viewFor(Form& form, Control& control);
    // The view that shows `control` or the surface it lies on.
    ControlView* viewShowing(const Control& control) const;
    void place(Form& form, Control& control, ControlView& view);
    void remove(ControlView* view);
    void restack(const std::vector<QWidget*>& order);
    bool backdropChanged(const Form& form);
    void showOutlines(const Form& form);
    GestureComposer* gestures() const;
    bool dragsFromHere() const;
    void followDrag(QPoint globalPointer);
    bool takesDroppedFiles(const QDropEvent& event) const;

    ViewContext& context_;
    std::map<ObjectId, ControlView*> views_; // by control id
    std::map<const QWidget*, ControlView*> byWidget_;
    std::vector<QWidget*> stacking_;
    int backColour_ = -2;
    // What the background showed when last painted: lines and run-time texts.
    std::vector<QLine> lines_;
    QString surfaceKey_;
    OutlineLayer* outlines_;
    QPointer<DragOutline> outline_;
    QPoint pressGlobal_; // where the last press was, for the drag outline
};

} // namespace tavro::desktop
