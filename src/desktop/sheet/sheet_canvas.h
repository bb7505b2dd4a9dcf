#pragma once

#include "sheet/sheet_hit_test.h"

#include "platform/form.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavro {
class Application;
class SheetWindow;
} // namespace tavro

namespace tavro::desktop {

class SheetDragOutline;
class SheetEditor;

// The sheet `Picture1` of the sheet window with everything lying on it. The tiles,
// captions and album title are painted by the core's sheet renderer; the two editors are
// real line edits. Mouse events go to the element under the pointer (the press grabs the
// pointer until the release), and the manual drag of the sheet shows its outline and
// ends with a drop on the target under the pointer. The parent is the window's client
// area.
class SheetCanvas : public QWidget
{
public:
    SheetCanvas(tavro::SheetWindow& sheet, QWidget* parent);

    void syncFromState();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The sheet window unless it has been destroyed since.
    SheetWindow* sheet() const;
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

    // The control that takes a mouse event at a canvas point: a light element or the
    // sheet itself.
    Control* targetAt(QPoint canvasPixel) const;
    QPointF sheetTwipsAt(QPointF canvasPixel) const;
    // Runs one user event on the core and finishes it; false when this canvas or the
    // sheet did not survive it.
    bool deliver(const std::function<void(SheetWindow&)>& event);
    void deliverMouse(const ElementHandle& target, QPointF canvasPixel,
                      const std::function<void(Control&, double, double)>& event);

    bool sheetIsDragged() const;
    void followDrag(QPoint globalPointer);
    void drop(QPoint globalPointer);
    void syncEditors(SheetWindow& sheet);

    Application& app_;
    SheetWindow* sheet_;
    ObjectId sheetId_;
    SheetEditor* captionEditor_;
    SheetEditor* titleEditor_;
    QPointer<SheetDragOutline> outline_;
    ElementHandle pressed_; // the element that got the press, until the release
    QPoint pressGlobal_;
    bool afterDoubleClick_ = false;
};

} // namespace tavro::desktop
