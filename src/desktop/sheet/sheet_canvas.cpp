/*
 * Stands in for the sheet picture box: it paints the sheet through the core renderer, keeps two
 * line-edit editors over the caption and title text boxes, and turns Qt mouse events into the
 * core's mouse, click, double-click and drop events. Every call into the core goes through
 * deliver, which first checks by id that the window is still loaded and afterwards reports whether
 * canvas and window survived. A press grabs its element in pressed_ until all buttons are up.
 * While the sheet is the drag source, moves only move the outline and the left release drops.
 */
#include "sheet/sheet_canvas.h"

#include "sheet/sheet_drag_outline.h"
#include "sheet/sheet_editor.h"
#include "views/input_codes.h"
#include "views/view_context.h"

#include "app/application.h"
#include "sheet/sheet_renderer.h"
#include "sheet/sheet_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tavro::desktop {

// sheetId_ lets sheet() tell whether the window sheet_ points to is still loaded before anything
// dereferences it.
SheetCanvas::SheetCanvas(tavro::SheetWindow& sheet, QWidget* parent)
    : QWidget(parent), app_(sheet.app()), sheet_(&sheet), sheetId_(sheet.id())
{
    // paintEvent fills every exposed pixel, even when the sheet is gone, so Qt may skip erasing
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a pressed button must reach mouseMoveEvent too, so that the element under the
    // pointer gets its mouseMove events.
    setMouseTracking(true);
    // Each editor's callback reaches its text box through the SheetWindow that deliver hands it,
    // so it never keeps a reference to a box of a window that may have been destroyed.
    auto editorOf = [this](TextBox& (*boxOf)(SheetWindow&)) {
        return new SheetEditor(
            [this, boxOf](const std::function<void(TextBox&)>& event) {
                deliver([&](SheetWindow& sheet) { event(boxOf(sheet)); });
            },
            this);
    };
    captionEditor_ = editorOf([](SheetWindow& sheet) -> TextBox& { return sheet.Text1; });
    titleEditor_ = editorOf([](SheetWindow& sheet) -> TextBox& { return sheet.Text2; });
    // Places the canvas and its editors at once; when the sheet is already gone nothing is
    // changed.
    syncFromState();
}

SheetWindow* SheetCanvas::sheet() const
{
    // The window is freed after the event that closed it; its view may outlive it briefly.
    if (app_.hasEnded() || !app_.loadedFormById(sheetId_))
        return nullptr;
    return sheet_;
}

double SheetCanvas::twipsPerPixelX() const
{
    return sheet_->services().screen.geometry().twipsPerPixelX;
}

double SheetCanvas::twipsPerPixelY() const
{
    return sheet_->services().screen.geometry().twipsPerPixelY;
}

void SheetCanvas::syncFromState()
{
    SheetWindow* sheet = this->sheet();
    if (!sheet)
        return;
    const PictureBox& box = sheet->Picture1;
    // The sheet's box in the window, rounded as the elements on it are.
    const QRect place = sheetPixelRect(box, twipsPerPixelX(), twipsPerPixelY());
    // Setting only on a difference keeps every sync from moving or resizing the widget when
    // nothing changed.
    if (geometry() != place)
        setGeometry(place);
    // isHidden equal to isVisible means the widget and the box disagree, for example a hidden
    // widget for a visible box.
    if (isHidden() == box.isVisible())
        setVisible(box.isVisible());
    syncEditors(*sheet);
    update();
    // An outline left over from a drag that ended elsewhere is hidden once the sheet is no longer
    // the drag source.
    if (!sheetIsDragged() && outline_)
        outline_->hide();
}

void SheetCanvas::syncEditors(SheetWindow& sheet)
{
    // An inch is 1440 twips, so for example 15 twips per pixel gives the editors 96 dots per inch
    // for their fonts.
    const double dotsPerInch = 1440.0 / twipsPerPixelY();
    captionEditor_->syncFrom(
        sheet.Text1, sheetPixelRect(sheet.Text1, twipsPerPixelX(), twipsPerPixelY()), dotsPerInch);
    titleEditor_->syncFrom(
        sheet.Text2, sheetPixelRect(sheet.Text2, twipsPerPixelX(), twipsPerPixelY()), dotsPerInch);
    // The editor raised last in the state lies in front.
    if (sheet.stackingPlace(sheet.Text1) > sheet.stackingPlace(sheet.Text2))
        captionEditor_->raise();
    else
        titleEditor_->raise();
}

void SheetCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const SheetWindow* sheet = this->sheet();
    // Without a live sheet the exposed area still has to be filled, here with the palette's window
    // colour.
    if (!sheet) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    // Each exposed rectangle is rendered on its own: the painter moves to its top-left corner and
    // the renderer gets the same rectangle in sheet twips, so pixels (10,20) sized 30x40 at 15
    // twips per pixel become twips (150,300) sized 450x600.
    for (const QRect& exposed : event->region()) {
        painter.save();
        painter.translate(exposed.topLeft());
        renderSheet(painter, *sheet,
                    QRectF(exposed.left() * tx, exposed.top() * ty, exposed.width() * tx,
                           exposed.height() * ty),
                    tx, ty);
        painter.restore();
    }
}

Control* SheetCanvas::targetAt(QPoint canvasPixel) const
{
    SheetWindow* sheet = this->sheet();
    if (!sheet)
        return nullptr;
    // A light element under the point wins; everywhere else the sheet picture box itself takes the
    // event.
    if (Control* element = lightElementAt(*sheet, canvasPixel, twipsPerPixelX(), twipsPerPixelY()))
        return element;
    return &sheet->Picture1;
}

QPointF SheetCanvas::sheetTwipsAt(QPointF canvasPixel) const
{
    // Through the window's coordinates, so that a drop reports the same point for the
    // same pixel whichever target takes it.
    const QPointF client = canvasPixel + QPointF(pos());
    // Canvas pixels become client pixels, then twips, less the sheet's left and top: with pos
    // (100,50), canvas pixel (10,10), 15 twips per pixel and the sheet at left 1500, top 750, the
    // result is (150,150).
    return QPointF(client.x() * twipsPerPixelX() - sheet_->Picture1.left(),
                   client.y() * twipsPerPixelY() - sheet_->Picture1.top());
}

bool SheetCanvas::deliver(const std::function<void(SheetWindow&)>& event)
{
    SheetWindow* sheet = this->sheet();
    if (!sheet)
        return false;
    // The guarded pointer turns null if the event deletes this canvas, which the return value then
    // reports.
    const QPointer<SheetCanvas> self(this);
    // The window view runs user events so that a failing step ends the event, not the
    // program; a canvas on its own does the same.
    if (auto* context = dynamic_cast<ViewContext*>(window())) {
        // Inside a window view the event runs through that view's own handling of user events.
        context->deliver([&] { event(*sheet); });
    } else {
        try {
            event(*sheet);
        } catch (const std::exception& failure) {
            qWarning("tavro: %s", failure.what());
        }
        // The core is told the event is over whether or not it threw.
        app_.afterEvent();
    }
    // self is tested first, so sheet() is never called on a canvas the event deleted.
    return self && this->sheet();
}

void SheetCanvas::deliverMouse(const ElementHandle& target, QPointF canvasPixel,
                               const std::function<void(Control&, double, double)>& event)
{
    deliver([&](SheetWindow& sheet) {
        // The handle is resolved only inside the event, so an element removed in the meantime
        // receives nothing.
        if (Control* control = target.resolveControl(app_)) {
            // The point is computed at delivery time: relative to the element's left and top, or
            // left as sheet twips for the sheet itself.
            const QPointF at = relativeTo(sheet, *control, sheetTwipsAt(canvasPixel));
            event(*control, at.x(), at.y());
        }
    });
}

bool SheetCanvas::sheetIsDragged() const
{
    const SheetWindow* sheet = this->sheet();
    return sheet && app_.dragSource() == &sheet->Picture1;
}

void SheetCanvas::mousePressEvent(QMouseEvent* event)
{
    // A zero button code, a point with no target, or a running drag of the sheet ends the press
    // here without any event.
    const int button = buttonCode(event->button());
    Control* target = targetAt(event->position().toPoint());
    // While the sheet is dragged no element sees the mouse.
    if (!button || !target || sheetIsDragged())
        return;
    // A fresh press clears the double-click state, so its release can make a click again.
    afterDoubleClick_ = false;
    // A handle rather than the control's address is kept, so a control destroyed before the
    // release is never touched.
    pressed_ = ElementHandle::of(*target);
    // The global press point anchors the drag outline's offset in followDrag.
    pressGlobal_ = event->globalPosition().toPoint();
    deliverMouse(pressed_, event->position(), [button](Control& control, double x, double y) {
        if (control.on.mouseDown)
            control.on.mouseDown(button, x, y);
    });
}

void SheetCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (sheetIsDragged()) {
        followDrag(event->globalPosition().toPoint());
        return;
    }
    // With a button held after a press, moves go to the pressed element even outside it; otherwise
    // they go to whatever lies under the pointer.
    const int buttons = buttonsCode(event->buttons());
    ElementHandle target = pressed_;
    if (!buttons || target.isEmpty()) {
        Control* under = targetAt(event->position().toPoint());
        if (!under)
            return;
        target = ElementHandle::of(*under);
    }
    deliverMouse(target, event->position(), [buttons](Control& control, double x, double y) {
        if (control.on.mouseMove)
            control.on.mouseMove(buttons, x, y);
    });
    // The mouseMove handler may have started a drag of the sheet; the outline then appears on this
    // same move.
    if (sheetIsDragged())
        followDrag(event->globalPosition().toPoint());
}

void SheetCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (sheetIsDragged()) {
        // The drag ends with the left button's release: the drop takes the place of the
        // release's own events.
        if (!(event->buttons() & Qt::LeftButton)) {
            // Clearing the grab lets the next moves go to whatever lies under the pointer.
            pressed_ = {};
            drop(event->globalPosition().toPoint());
        }
        return;
    }
    const ElementHandle pressed = pressed_;
    // The grab lasts until every button is up: releasing one of two pressed buttons keeps it.
    if (!event->buttons())
        pressed_ = {};
    const int button = buttonCode(event->button());
    if (!button || pressed.isEmpty())
        return;
    deliverMouse(pressed, event->position(), [button](Control& control, double x, double y) {
        if (control.on.mouseUp)
            control.on.mouseUp(button, x, y);
    });
    // A click is a left press and release on the same element; the release that ends a
    // double-click makes none.
    const bool click = event->button() == Qt::LeftButton && !afterDoubleClick_;
    afterDoubleClick_ = false;
    // The window may have gone during mouseUp, and then no click follows.
    if (!click || !sheet())
        return;
    Control* under = targetAt(event->position().toPoint());
    // The click needs the release over the same element that took the press, compared by handle.
    if (under && ElementHandle::of(*under) == pressed)
        deliver([&](SheetWindow&) {
            if (Control* control = pressed.resolveControl(app_))
                control->userClick();
        });
}

void SheetCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click of any other button counts as an ordinary press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    Control* target = targetAt(event->position().toPoint());
    if (!target)
        return;
    // The second press of a double-click raises only the double-click.
    afterDoubleClick_ = true;
    pressed_ = ElementHandle::of(*target);
    pressGlobal_ = event->globalPosition().toPoint();
    // A copy, so events run during the double-click cannot change the handle being resolved.
    const ElementHandle clicked = pressed_;
    deliver([&](SheetWindow&) {
        if (Control* control = clicked.resolveControl(app_))
            control->userDblClick();
    });
}

void SheetCanvas::followDrag(QPoint globalPointer)
{
    // The outline lives on the client area, so it can be drawn beyond the canvas's own rectangle.
    QWidget* clientArea = parentWidget();
    if (!clientArea)
        return;
    if (!outline_)
        outline_ = new SheetDragOutline(clientArea);
    // The outline keeps the point grabbed at the press under the pointer.
    outline_->showAt(geometry().translated(globalPointer - pressGlobal_));
}

void SheetCanvas::drop(QPoint globalPointer)
{
    if (outline_)
        outline_->hide();
    QWidget* clientArea = parentWidget();
    QWidget* under = QApplication::widgetAt(globalPointer);
    // Both points and the widget under the pointer are taken before the event runs, since the
    // event may move or delete widgets.
    const QPoint clientPixel = clientArea ? clientArea->mapFromGlobal(globalPointer) : QPoint();
    const QPoint canvasPixel = mapFromGlobal(globalPointer);

    const bool survived = deliver([&](SheetWindow& sheet) {
        // Outside every window nothing is dropped on, but the drag still ends below.
        if (!under || !clientArea)
            return; // outside every window
        // On the bare client area the window's own dragDrop gets the point in client twips.
        if (under == clientArea) {
            if (sheet.on.dragDrop)
                sheet.on.dragDrop(clientPixel.x() * twipsPerPixelX(),
                                  clientPixel.y() * twipsPerPixelY());
            return;
        }
        if (under != this)
            return; // the editors, other windows
        Control* target = targetAt(canvasPixel);
        // Only the sheet picture box and image elements accept a drop; captions and titles under
        // the pointer ignore it.
        const bool takesDrop =
            target == &sheet.Picture1 || (target && target->kind() == ControlKind::Image);
        if (takesDrop && target->on.dragDrop) {
            const QPointF at = relativeTo(sheet, *target, sheetTwipsAt(canvasPixel));
            target->on.dragDrop(at.x(), at.y());
        }
    });
    // The release ends the drag whatever the target did, even when it failed.
    if (survived && sheetIsDragged())
        app_.endDrag();
}

} // namespace tavro::desktop
