#include "views/form_client_area.h"

#include "views/control_view_factory.h"
#include "views/input_codes.h"
#include "views/widgets/canvas_control_view.h"

#include "platform/controls.h"
#include "sheet/sheet_window.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavro::desktop {
namespace {

// The sheet of the sheet window, drawn by its own canvas.
bool isSheet(const Form& form, const Control& control)
{
    const auto* sheet = dynamic_cast<const SheetWindow*>(&form);
    return sheet && &control == &sheet->Picture1;
}

// Elements inside the sheet belong to the canvas.
bool liesInSheet(const Form& form, const Control& control)
{
    for (const Control* container = control.container(); container;
         container = container->container()) {
        if (isSheet(form, *container))
            return true;
    }
    return false;
}

} // namespace

FormClientArea::FormClientArea(ViewContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    setMouseTracking(true);
}

ControlView* FormClientArea::viewFor(Form& form, Control& control)
{
    auto found = views_.find(control.id());
    if (found != views_.end())
        return found->second;
    ControlView* view = nullptr;
    if (isSheet(form, control))
        view = new CanvasControlView(context_, static_cast<SheetWindow&>(form), this);
    else
        view = createControlView(context_, control, this);
    if (view) {
        views_[control.id()] = view;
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
    widget->hide();
    widget->deleteLater();
}

void FormClientArea::place(Form& form, Control& control, ControlView& view)
{
    QWidget* host = this;
    if (Control* container = control.container()) {
        auto found = views_.find(container->id());
        if (found != views_.end() && found->second->childHost())
            host = found->second->childHost();
    }
    QWidget* widget = view.widget();
    if (widget->parentWidget() != host)
        widget->setParent(host);
    if (view.placesItself())
        return;
    const TwipsScale scale = TwipsScale::of(form);
    const QRect box =
        scale.pixelRect(control.left(), control.top(), control.width(), control.height());
    if (widget->geometry() != box)
        widget->setGeometry(box);
    if (widget->isEnabled() != control.isEnabled())
        widget->setEnabled(control.isEnabled());
    if (widget->isHidden() == control.isVisible())
        widget->setVisible(control.isVisible());
}

// Repainting the background repaints every widget over it: only when it changed.
bool FormClientArea::backdropChanged(const Form& form)
{
    const TwipsScale scale = TwipsScale::of(form);
    std::vector<QLine> lines;
    for (const Control* control : form.controls()) {
        const auto* line = dynamic_cast<const Line*>(control);
        if (line && line->isVisible() && !line->container())
            lines.emplace_back(scale.pixelPoint(line->x1(), line->y1()),
                               scale.pixelPoint(line->x2(), line->y2()));
    }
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
    for (const SurfaceOutline& outline : form.surface().outlines)
        surfaceKey += QStringLiteral("[%1,%2,%3,%4,%5]")
                          .arg(outline.rect.x())
                          .arg(outline.rect.y())
                          .arg(outline.rect.width())
                          .arg(outline.rect.height())
                          .arg(outline.colour);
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
    std::map<ObjectId, ControlView*> live;
    std::vector<std::pair<Control*, ControlView*>> shown;
    for (Control* control : form.controls()) {
        if (liesInSheet(form, *control))
            continue;
        if (ControlView* view = viewFor(form, *control)) {
            live[control->id()] = view;
            shown.emplace_back(control, view);
        }
    }
    for (auto it = views_.begin(); it != views_.end();) {
        if (live.count(it->first) == 0) {
            remove(it->second);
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
        const bool isLight =
            control->kind() == ControlKind::Label || control->kind() == ControlKind::Image;
        (isLight ? light : windowed).push_back(view->widget());
    }
    light.insert(light.end(), windowed.begin(), windowed.end());
    restack(light);
    if (repaint)
        update();
}

void FormClientArea::pictureArrived(const QString& source)
{
    for (const auto& [id, view] : views_)
        view->pictureArrived(source);
}

void FormClientArea::restack(const std::vector<QWidget*>& order)
{
    if (order == stacking_)
        return;
    stacking_ = order;
    for (QWidget* widget : order)
        widget->raise();
}

ControlView* FormClientArea::controlViewOf(const QWidget* widget) const
{
    for (; widget && widget != this; widget = widget->parentWidget()) {
        auto found = byWidget_.find(widget);
        if (found != byWidget_.end())
            return found->second;
    }
    return nullptr;
}

ControlView* FormClientArea::controlViewOf(const QString& name, int index) const
{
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

    painter.setPen(QPen(Qt::black, 0));
    for (const QLine& line : lines_)
        painter.drawLine(line);

    const Surface& surface = form->surface();
    for (const SurfaceText& text : surface.texts) {
        painter.setFont(FontCatalog::qfont(text.font, scale.dotsPerInch()));
        painter.setPen(toQColor(text.colour));
        const QPoint at = scale.pixelPoint(text.x, text.y);
        painter.drawText(QRect(at, QSize(width() + 1, height() + 1)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text.text);
    }
    // Outlines are drawn as the toolkit's not-xor pen draws them, visible on any colour.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setBrush(Qt::NoBrush);
    for (const SurfaceOutline& outline : surface.outlines) {
        painter.setPen(QPen(toQColor(outline.colour), 0));
        const QRectF& r = outline.rect;
        painter.drawRect(
            scale.pixelRect(r.x(), r.y(), r.width(), r.height()).adjusted(0, 0, -1, -1));
    }
}

void FormClientArea::deliverToForm(const std::function<void(Form&)>& event)
{
    context_.deliver([&] {
        if (Form* form = context_.form())
            event(*form);
    });
}

void FormClientArea::mousePressEvent(QMouseEvent* event)
{
    afterDoubleClick_ = false;
    const int button = buttonCode(event->button());
    const TwipsScale scale = context_.scale();
    const double x = scale.twipsX(event->position().x());
    const double y = scale.twipsY(event->position().y());
    deliverToForm([=](Form& form) {
        if (form.on.mouseDown)
            form.on.mouseDown(button, x, y);
    });
}

void FormClientArea::mouseMoveEvent(QMouseEvent* event)
{
    const int buttons = buttonsCode(event->buttons());
    const TwipsScale scale = context_.scale();
    const double x = scale.twipsX(event->position().x());
    const double y = scale.twipsY(event->position().y());
    deliverToForm([=](Form& form) {
        if (form.on.mouseMove)
            form.on.mouseMove(buttons, x, y);
    });
}

void FormClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    const int button = buttonCode(event->button());
    const TwipsScale scale = context_.scale();
    const double x = scale.twipsX(event->position().x());
    const double y = scale.twipsY(event->position().y());
    const bool click =
        event->button() == Qt::LeftButton && !afterDoubleClick_ && rect().contains(event->pos());
    afterDoubleClick_ = false;
    deliverToForm([=](Form& form) {
        if (form.on.mouseUp)
            form.on.mouseUp(button, x, y);
    });
    if (click) {
        deliverToForm([](Form& form) {
            if (form.on.click)
                form.on.click();
        });
    }
}

void FormClientArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    afterDoubleClick_ = true;
    deliverToForm([](Form& form) {
        if (form.on.dblClick)
            form.on.dblClick();
    });
}

} // namespace tavro::desktop
