/*
 * The client area of a form window: it keeps one ControlView per control, found by control id or
 * by widget, creates, places, stacks and removes them on each sync from the form state, and paints
 * the form's background colour, lines and surface texts itself. It answers the gesture composer's
 * questions about the pointer (which element lies under a point, where that point lies in the
 * element's twips, where a drop lands) and forwards mouse, wheel and file-drop input to it. While
 * a control of this form is the drag source, a DragOutline follows the pointer.
 */
#include "views/form_client_area.h"

#include "views/control_view_factory.h"
#include "views/drag_outline.h"
#include "views/input_codes.h"
#include "views/outline_layer.h"
#include "views/widgets/surface_canvas.h"

#include "forms/controls.h"
#include "forms/painted_surface.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

namespace tavro::desktop {
namespace {

// Everything inside a painted surface belongs to the surface's canvas.
// Whether a drag brings files of this machine (a file manager's drag).
bool carriesLocalFiles(const QMimeData& data)
{
    // Only URLs that give local file paths count, so a drag carrying none of them is refused.
    return data.hasUrls() && !localFilePaths(data.urls()).isEmpty();
}

bool liesInSurface(Form& form, const Control& control)
{
    const PaintedSurface* surface = form.paintedSurface();
    if (!surface)
        return false;
    // Climbs the container chain from the control's container; the surface control itself is
    // therefore not counted as lying inside its own surface.
    for (const Control* container = control.container(); container;
         container = container->container()) {
        if (container == &surface->surfaceControl())
            return true;
    }
    return false;
}

} // namespace

FormClientArea::FormClientArea(ViewContext& context, QWidget* parent)
    : QWidget(parent), context_(context), outlines_(new OutlineLayer(this))
{
    // Moves without a button still reach the gesture composer through pointerInput.
    setMouseTracking(true);
    // Drops are taken so that files dragged from a file manager can land on the window.
    setAcceptDrops(true);
}

ControlView* FormClientArea::viewFor(Form& form, Control& control)
{
    // Views are kept by control id, so every sync reuses the view a control already has.
    auto found = views_.find(control.id());
    if (found != views_.end())
        return found->second;
    ControlView* view = nullptr;
    PaintedSurface* surface = form.paintedSurface();
    // The painted surface's control gets a SurfaceCanvas that draws everything inside it, instead
    // of its kind's widget.
    if (surface && &control == &surface->surfaceControl())
        view = new SurfaceCanvas(context_, *surface, this);
    else
        view = createControlView(context_, control, this);
    // Kinds without a view are not recorded, so they are asked for again on each sync and get none
    // again.
    if (view) {
        views_[control.id()] = view;
        // byWidget_ maps a widget back to its view for hit testing and focus.
        byWidget_[view->widget()] = view;
    }
    return view;
}

void FormClientArea::remove(ControlView* view)
{
    QWidget* widget = view->widget();
    byWidget_.erase(widget);
    // Controls placed inside it stay, on the window, until their next placing.
    for (auto& [control, other] : views_) {
        if (other != view && other->widget()->parentWidget() == widget)
            other->widget()->setParent(this);
    }
    // deleteLater frees the widget only once control returns to the event loop, so a widget whose
    // event is running is not freed under it.
    widget->hide();
    widget->deleteLater();
}

void FormClientArea::place(Form& form, Control& control, ControlView& view)
{
    QWidget* host = this;
    // A control inside a container goes into that container's child host; when the container has
    // no view or no host, it goes onto the client area.
    if (Control* container = control.container()) {
        auto found = views_.find(container->id());
        if (found != views_.end() && found->second->childHost())
            host = found->second->childHost();
    }
    QWidget* widget = view.widget();
    // Reparenting only when needed: changing the parent hides a widget, and the visibility step
    // below shows it again.
    if (widget->parentWidget() != host)
        widget->setParent(host);
    // Views that place themselves are reparented and left alone.
    if (view.placesItself())
        return;
    const TwipsScale scale = TwipsScale::of(form);
    // The control's twips rectangle becomes pixels through the form's scale.
    const QRect box =
        scale.pixelRect(control.left(), control.top(), control.width(), control.height());
    if (widget->geometry() != box)
        widget->setGeometry(box);
    if (widget->isEnabled() != control.isEnabled())
        widget->setEnabled(control.isEnabled());
    // isHidden equal to isVisible means the widget and the control disagree, so only then is
    // visibility set.
    if (widget->isHidden() == control.isVisible())
        widget->setVisible(control.isVisible());
}

// Repainting the background repaints every widget over it: only when it changed.
bool FormClientArea::backdropChanged(const Form& form)
{
    const TwipsScale scale = TwipsScale::of(form);
    std::vector<QLine> lines;
    // Only visible lines lying directly on the form are painted here; lines inside containers are
    // left out.
    for (const Control* control : form.controls()) {
        if (control->kind() != ControlKind::Line)
            continue;
        const auto* line = static_cast<const Line*>(control);
        if (line->isVisible() && !line->container())
            lines.emplace_back(scale.pixelPoint(line->x1(), line->y1()),
                               scale.pixelPoint(line->x2(), line->y2()));
    }
    // Every field of every surface text goes into one key string, fields split by commas and texts
    // ended by semicolons, so any change to any text changes the key.
    QString surfaceKey;
    for (const SurfaceText& text : form.surface().texts)
        surfaceKey += QStringLiteral("%1,%2,%3,%4,%5,%6,%7;")
                          .arg(text.x)
                          .arg(text.y)
                          .arg(text.font.name)
                          .arg(text.font.size)
                          .arg(text.font.bold)
                          .arg(text.colour)
                          .arg(text.text);
    // Nothing is stored when all three match, so the stored values are always those of the last
    // repaint.
    if (backColour_ == form.backColor() && lines == lines_ && surfaceKey == surfaceKey_)
        return false;
    backColour_ = form.backColor();
    lines_ = std::move(lines);
    surfaceKey_ = std::move(surfaceKey);
    return true;
}

void FormClientArea::syncFromState(Form& form)
{
    const bool repaint = backdropChanged(form);
    // live collects the ids of controls that are still in the form and have a view; every view
    // missing from it is removed below.
    std::map<ObjectId, ControlView*> live;
    std::vector<std::pair<Control*, ControlView*>> shown;
    for (Control* control : form.controls()) {
        // Controls drawn by the surface's canvas get no widget of their own.
        if (liesInSurface(form, *control))
            continue;
        if (ControlView* view = viewFor(form, *control)) {
            live[control->id()] = view;
            shown.emplace_back(control, view);
        }
    }
    for (auto it = views_.begin(); it != views_.end();) {
        if (live.count(it->first) == 0) {
            remove(it->second);
            // erase returns the following iterator, which keeps the loop valid while views are
            // removed.
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    // Containers first come to exist, then everything is placed in them. Labels and
    // image elements are drawn on their container's surface, so they always lie behind
    // the controls that are windows of their own.
    std::vector<QWidget*> light;
    std::vector<QWidget*> windowed;
    for (auto& [control, view] : shown) {
        place(form, *control, *view);
        view->syncFromState(*control);
        QWidget* widget = view->widget();
        // The tooltip is set only when it differs from the control's text.
        if (widget->toolTip() != control->toolTipText())
            widget->setToolTip(control->toolTipText());
        const bool isLight =
            control->kind() == ControlKind::Label || control->kind() == ControlKind::Image;
        (isLight ? light : windowed).push_back(view->widget());
    }
    // Run-time outlines lie over the pictures, beneath the controls that are windows.
    light.push_back(outlines_);
    // Final order: light widgets, the outline layer, then windowed controls; raising each in turn
    // leaves the last one on top.
    light.insert(light.end(), windowed.begin(), windowed.end());
    restack(light);
    // Only a changed backdrop repaints the area, because that repaints every widget over it too.
    if (repaint)
        update();
    showOutlines(form);
    // An outline left from a drag that no longer starts on this form is hidden.
    if (outline_ && !dragsFromHere())
        outline_->hide();
}

void FormClientArea::showOutlines(const Form& form)
{
    const TwipsScale scale = TwipsScale::of(form);
    std::vector<OutlineLayer::Outline> outlines;
    for (const SurfaceOutline& outline : form.surface().outlines) {
        const QRectF& r = outline.rect;
        // Each surface outline's twips rectangle becomes a pixel rectangle with its colour for the
        // overlay layer.
        outlines.push_back(
            {scale.pixelRect(r.x(), r.y(), r.width(), r.height()), toQColor(outline.colour)});
    }
    outlines_->setOutlines(std::move(outlines));
}

void FormClientArea::pictureArrived(const RenditionKey& key)
{
    // Every view is told; each one decides whether it shows a picture with that key.
    for (const auto& [id, view] : views_)
        view->pictureArrived(key);
}

void FormClientArea::restack(const std::vector<QWidget*>& order)
{
    // An unchanged order raises nothing, so a sync does not restack every widget.
    if (order == stacking_)
        return;
    stacking_ = order;
    for (QWidget* widget : order)
        widget->raise();
}

ControlView* FormClientArea::controlViewOf(const QWidget* widget) const
{
    // Climbs from the given widget through its parents, stopping at the client area, to the first
    // one that is a view's own widget.
    for (; widget && widget != this; widget = widget->parentWidget()) {
        auto found = byWidget_.find(widget);
        if (found != byWidget_.end())
            return found->second;
    }
    return nullptr;
}

ControlView* FormClientArea::controlViewOf(const QString& name, int index) const
{
    // A linear search through all views for the given name and index.
    for (const auto& [control, view] : views_) {
        if (view->binding().name() == name && view->binding().index() == index)
            return view;
    }
    return nullptr;
}

void FormClientArea::paintEvent(QPaintEvent*)
{
    const Form* form = context_.form();
    if (!form)
        return;
    const TwipsScale scale = context_.scale();
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(form->backColor()));

    // A pen of width 0 is cosmetic and draws one-pixel lines.
    painter.setPen(QPen(Qt::black, 0));
    for (const QLine& line : lines_)
        painter.drawLine(line);

    const Surface& surface = form->surface();
    for (const SurfaceText& text : surface.texts) {
        painter.setFont(FontCatalog::qfont(text.font, scale.dotsPerInch()));
        painter.setPen(toQColor(text.colour));
        const QPoint at = scale.pixelPoint(text.x, text.y);
        // The text box runs from the text's point past the area's size, and TextDontClip keeps
        // long text from being cut at its edge.
        painter.drawText(QRect(at, QSize(width() + 1, height() + 1)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text.text);
    }
}

void FormClientArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline layer always covers the whole client area.
    outlines_->setGeometry(rect());
}

GestureComposer* FormClientArea::gestures() const
{
    Form* form = context_.form();
    return form ? &form->host().gestures() : nullptr;
}

ElementHandle FormClientArea::elementAt(QPointF point) const
{
    Form* form = context_.form();
    // A point outside the area hits nothing and gives an empty handle.
    if (!form || !rect().contains(point.toPoint()))
        return {};
    // childAt gives the deepest child widget at the point; controlViewOf climbs from it to its
    // view.
    const QWidget* hit = childAt(point.toPoint());
    ControlView* view = controlViewOf(hit);
    // Where no view's widget lies, the form itself is under the point.
    if (!view)
        return ElementHandle::of(*form);
    // The point is mapped into the view's widget, so the view can name a control inside it, as a
    // surface canvas does for its elements.
    const Control* control = view->elementAt(view->widget()->mapFrom(this, point.toPoint()), hit);
    // A disabled control takes no mouse: its window does.
    if (!control || !control->isEnabled())
        return ElementHandle::of(*form);
    return ElementHandle::of(*control);
}

QPointF FormClientArea::toElement(const ElementHandle& element, QPointF point) const
{
    Form* form = context_.form();
    Control* control = form ? element.resolveControl(form->host()) : nullptr;
    // viewShowing climbs the container chain, so a control drawn by an ancestor's view is
    // converted by that view.
    ControlView* view = control ? viewShowing(*control) : nullptr;
    // Without a view, such as for the form itself, the window's scale gives the twips.
    if (!view)
        return context_.scale().twipsAt(point);
    return view->localTwips(*control, view->widget()->mapFrom(this, point));
}

bool FormClientArea::isOver(const ElementHandle& element, QPointF point) const
{
    // Over means the same element lies under the point and its view lets a release there complete
    // a click.
    if (elementAt(point) != element)
        return false;
    Form* form = context_.form();
    Control* control = form ? element.resolveControl(form->host()) : nullptr;
    ControlView* view = control ? viewShowing(*control) : nullptr;
    // Without any view the element counts as over wherever it is the one under the point.
    return !view || view->releaseClicks(view->widget()->mapFrom(this, point.toPoint()));
}

ControlView* FormClientArea::viewShowing(const Control& control) const
{
    for (const Control* shown = &control; shown; shown = shown->container()) {
        auto found = views_.find(shown->id());
        if (found != views_.end())
            return found->second;
    }
    return nullptr;
}

ElementHandle FormClientArea::focusOf(const QWidget* focus) const
{
    Form* form = context_.form();
    if (!form)
        return {};
    const ControlView* view = controlViewOf(focus);
    const Control* control = view ? view->focusedControl(focus) : nullptr;
    // Focus outside every view belongs to the form.
    return control ? ElementHandle::of(*control) : ElementHandle::of(*form);
}

bool FormClientArea::dragsFromHere() const
{
    Form* form = context_.form();
    const Control* source = form ? form->host().dragSource() : nullptr;
    // Only a drag source on this same form shows an outline here.
    return source && &source->form() == form;
}

void FormClientArea::pointerInput(QWidget* receiver, const QMouseEvent& event)
{
    GestureComposer* composer = gestures();
    if (!composer)
        return;
    // Points from child widgets are mapped into client-area pixels, so the composer always works
    // in one coordinate space.
    const QPointF point =
        receiver == this ? event.position() : receiver->mapTo(this, event.position());
    const QPoint global = event.globalPosition().toPoint();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The global press point anchors the outline's offset in followDrag.
        pressGlobal_ = global;
        // A double-click reaches the composer as a press with its double-click flag set.
        composer->press(*this, point, buttonCode(event.button()),
                        event.type() == QEvent::MouseButtonDblClick);
        break;
    case QEvent::MouseMove:
        // While a drag runs, moves no longer go to the composer; only the outline follows them.
        if (!composer->isDragging())
            composer->move(*this, point, buttonsCode(event.buttons()));
        // The outline shows from the move that began the drag on.
        if (dragsFromHere())
            followDrag(global);
        break;
    case QEvent::MouseButtonRelease:
        composer->release(*this, point, buttonCode(event.button()), buttonsCode(event.buttons()));
        // A release that dropped the dragged element takes its outline away at once.
        if (outline_ && !composer->isDragging())
            outline_->hide();
        break;
    default:
        break;
    }
}

void FormClientArea::followDrag(QPoint globalPointer)
{
    const Control* source = context_.form() ? context_.form()->host().dragSource() : nullptr;
    if (!source)
        return;
    if (!outline_)
        outline_ = new DragOutline(this);
    // The outline keeps the point grabbed at the press under the pointer.
    const QPointF corner = positionInWindow(*source);
    const QRect box =
        context_.scale().pixelRect(corner.x(), corner.y(), source->width(), source->height());
    // Pressed at global (200,100) with the pointer now at (230,90), the outline lies 30 pixels
    // right of and 10 above the source's rectangle.
    outline_->showAt(box.translated(globalPointer - pressGlobal_));
}

PointerSpace::DropPlace FormClientArea::dropPlaceAt(QPointF point) const
{
    // The drop lands on whatever window of the program lies under the pointer.
    const QPointF global = mapToGlobal(point);
    // Climbs from the widget under the pointer through its parents to a client area, so a drop on
    // a control's widget lands on that control's window; outside every window the place is empty.
    for (QObject* under = QApplication::widgetAt(global.toPoint()); under;
         under = under->parent()) {
        if (auto* target = qobject_cast<FormClientArea*>(under))
            return {target, target->mapFromGlobal(global)};
    }
    return {};
}

bool FormClientArea::takesDroppedFiles(const QDropEvent& event) const
{
    GestureComposer* composer = gestures();
    // A drop needs the composer, local files and a point where the composer takes files.
    return composer && carriesLocalFiles(*event.mimeData()) &&
           composer->takesFilesAt(*this, event.position());
}

void FormClientArea::dragEnterEvent(QDragEnterEvent* event)
{
    // Taken for the whole window while it carries files, so that the moves that follow
    // come here and say where a drop is possible.
    if (!carriesLocalFiles(*event->mimeData()))
        return event->ignore();
    // Copying keeps the file manager from deleting the source files afterwards.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FormClientArea::dragMoveEvent(QDragMoveEvent* event)
{
    // Always a copy: a file manager removes the files after a move.
    event->setDropAction(Qt::CopyAction);
    // Accepting only where the composer takes files lets the pointer show where a drop is
    // possible.
    event->setAccepted(takesDroppedFiles(*event));
}

void FormClientArea::dropEvent(QDropEvent* event)
{
    if (!takesDroppedFiles(*event))
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Placed once the drop is over: the program that dragged the files waits until the
    // drop returns, and placing asks questions and lets events run.
    const QList<QUrl> uris = event->mimeData()->urls();
    const QPointF point = event->position();
    // A zero-interval single shot runs after returning to the event loop; with this area as
    // context it is skipped if the area has been destroyed first.
    QTimer::singleShot(0, this, [this, uris, point] {
        // The composer is looked up again, since the form may have gone by the time this runs.
        if (GestureComposer* composer = gestures())
            composer->dropFiles(*this, point, uris);
    });
}

void FormClientArea::mousePressEvent(QMouseEvent* event)
{
    // All four mouse handlers hand their events to pointerInput with the area itself as receiver.
    pointerInput(this, *event);
}

void FormClientArea::mouseMoveEvent(QMouseEvent* event)
{
    pointerInput(this, *event);
}

void FormClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    pointerInput(this, *event);
}

void FormClientArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    pointerInput(this, *event);
}

bool FormClientArea::wheelInput(QWidget* receiver, const QWheelEvent& event)
{
    GestureComposer* composer = gestures();
    if (!composer)
        return false;
    // Points from child widgets are mapped into client-area pixels as for the mouse.
    const QPointF point =
        receiver == this ? event.position() : receiver->mapTo(this, event.position());
    // The Shift state goes to the composer along with the raw angle delta.
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // A touchpad's scroll comes in wheel units too, in finer steps.
    return composer->wheel(*this, point, event.angleDelta(), shift);
}

} // namespace tavro::desktop
