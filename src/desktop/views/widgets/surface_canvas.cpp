#include "views/widgets/surface_canvas.h"

#include "views/widgets/surface_editor.h"

#include "forms/controls.h"
#include "forms/gesture_composer.h"
#include "forms/painted_surface.h"
#include "forms/picture_controls.h"

#include <QPaintEvent>
#include <QPainter>

namespace tavro::desktop {

SurfaceCanvas::SurfaceCanvas(ViewContext& context, PaintedSurface& surface, QWidget* parent)
    : PaintedControlWidget(context, surface.surfaceControl(), parent), surface_(&surface)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    syncFromState(surface.surfaceControl());
}

PaintedSurface* SurfaceCanvas::surface() const
{
    return binding().control() ? surface_ : nullptr;
}

void SurfaceCanvas::syncFromState(Control& control)
{
    Form* form = binding().context().form();
    if (!form || !surface())
        return;
    // The surface's box in the window, rounded as the elements on it are.
    const QRect place = binding().context().scale().pixelRect(control.left(), control.top(),
                                                              control.width(), control.height());
    // A sheet that only moved (a scroll or a drag) keeps what it drew: moving the widget
    // moves its pixels and has the newly shown strip painted.
    const bool onlyMoved = form->changeCount() - drawnChanges_ == control.moveCount() - drawnMoves_;
    drawnChanges_ = form->changeCount();
    drawnMoves_ = control.moveCount();
    if (geometry() != place)
        setGeometry(place);
    if (isHidden() == control.isVisible())
        setVisible(control.isVisible());
    syncEditors(*form);
    if (!onlyMoved)
        update();
}

void SurfaceCanvas::syncEditors(Form& form)
{
    const TwipsScale scale = binding().context().scale();
    const Control& box = surface_->surfaceControl();
    std::map<ObjectId, SurfaceEditor*> live;
    // Raised in stacking order, so that the one raised last in the state lies in front.
    for (Control* control : form.controls()) {
        if (control->container() != &box || control->kind() != ControlKind::TextBox)
            continue;
        SurfaceEditor*& editor = editors_[control->id()];
        if (!editor) {
            const ObjectId id = control->id();
            editor = new SurfaceEditor(
                [this, id](const std::function<void(TextBox&)>& event) {
                    binding().context().deliver([&] {
                        Form* form = binding().context().form();
                        if (Control* box = form ? form->controlById(id) : nullptr)
                            event(static_cast<TextBox&>(*box));
                    });
                },
                this);
        }
        editor->syncFrom(
            static_cast<const TextBox&>(*control),
            scale.pixelRect(control->left(), control->top(), control->width(), control->height()),
            scale.dotsPerInch());
        editor->raise();
        live[control->id()] = editor;
    }
    for (auto& [id, editor] : editors_) {
        if (!live.count(id))
            editor->deleteLater();
    }
    editors_ = std::move(live);
}

void SurfaceCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const PaintedSurface* surface = this->surface();
    if (!surface) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    const TwipsScale scale = binding().context().scale();
    for (const QRect& exposed : event->region()) {
        painter.save();
        painter.translate(exposed.topLeft());
        surface->paint(painter,
                       QRectF(exposed.left() * scale.x, exposed.top() * scale.y,
                              exposed.width() * scale.x, exposed.height() * scale.y),
                       scale);
        painter.restore();
    }
}

Control* SurfaceCanvas::editedBy(const QWidget* widget) const
{
    for (const auto& [id, editor] : editors_) {
        if (editor == widget) {
            Form* form = binding().context().form();
            return form ? form->controlById(id) : nullptr;
        }
    }
    return nullptr;
}

Control* SurfaceCanvas::elementAt(QPoint pixel, const QWidget* hit) const
{
    if (Control* box = editedBy(hit))
        return box;
    const PaintedSurface* surface = this->surface();
    return surface ? &surface->elementAt(pixel, binding().context().scale()) : nullptr;
}

QPointF SurfaceCanvas::localTwips(const Control& element, QPointF pixel) const
{
    // Through the window's coordinates, so that a point reads the same whichever element
    // it is given to, the window's background included: the canvas's pixel (0, 0) shows
    // the window's twips where the canvas stands.
    const TwipsScale window = binding().context().scale();
    const TwipsScale canvas = window.from(window.twipsAt(pos()));
    return canvas.twipsAt(pixel) - positionInWindow(element);
}

Control* SurfaceCanvas::focusedControl(const QWidget* focus) const
{
    Control* box = editedBy(focus);
    return box ? box : binding().control();
}

void SurfaceCanvas::pictureArrived(const RenditionKey& key)
{
    const PaintedSurface* surface = this->surface();
    Form* form = binding().context().form();
    if (!surface || !form)
        return;
    const Control& box = surface->surfaceControl();
    if (static_cast<const PictureBox&>(box).picture().renditionKey() == key) {
        update();
        return;
    }
    // Only the boxes of the elements showing it: a tile arriving while the sheet scrolls
    // repaints itself, not the whole window. A tile out of sight is drawn when it comes
    // into sight; the key is only worth building for the few in sight.
    const QRect shown = visibleRegion().boundingRect();
    if (shown.isEmpty())
        return;
    for (const QRect& box : surface->boxesShowing(key, shown, binding().context().scale()))
        update(box);
}

} // namespace tavro::desktop
