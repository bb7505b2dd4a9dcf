#include "gesture_composer.h"

#include "forms/controls.h"

#include <QDir>
#include <QFile>

namespace tavro {
namespace {

// Controls that use Enter themselves (typing a value, opening a folder) keep it from a
// menu shortcut.
bool keepsKey(const Control* focus, int keyCode)
{
    if (!focus || keyCode != 13)
        return false;
    const ControlKind kind = focus->kind();
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox ||
           kind == ControlKind::FolderList;
}

} // namespace

QPointF positionInWindow(const Control& control)
{
    QPointF position;
    for (const Control* part = &control; part; part = part->container())
        position += QPointF(part->left(), part->top());
    return position;
}

QStringList localFilePaths(const QList<QUrl>& uris, const FileSystem* files)
{
    QStringList paths;
    for (const QUrl& uri : uris) {
        // A file URI naming another host would read as a local path once its host is
        // dropped: it is not one of this machine's files.
        if (!uri.isValid() || !uri.isLocalFile() ||
            !(uri.host().isEmpty() || uri.host() == u"localhost"))
            continue;
        // The path alone: toLocalFile would keep "localhost" as a share name. Its bytes,
        // which need not be UTF-8, are read as the file list reads names.
        const QByteArray bytes =
            QByteArray::fromPercentEncoding(uri.path(QUrl::FullyEncoded).toLatin1());
        const QString path = files ? files->pathFromSystem(bytes) : QFile::decodeName(bytes);
        if (QDir::isAbsolutePath(path))
            paths.append(QDir::cleanPath(path));
    }
    return paths;
}

void GestureComposer::dispatch(const std::function<void()>& event)
{
    host_.runEvent(event);
}

template <class Action>
void GestureComposer::onElement(const ElementHandle& element, Action&& action) const
{
    // Looked up when the event runs: an earlier one may have destroyed it.
    if (Control* control = element.resolveControl(host_))
        action(*control);
    else if (Form* form = element.isWindow() ? element.resolveForm(host_) : nullptr)
        action(*form);
}

void GestureComposer::mouseEvent(Mouse kind, const ElementHandle& element, int button, QPointF at)
{
    dispatch([&] {
        onElement(element, [&](auto& target) {
            const auto& handler = kind == Mouse::Down   ? target.on.mouseDown
                                  : kind == Mouse::Move ? target.on.mouseMove
                                                        : target.on.mouseUp;
            if (handler)
                handler(button, at.x(), at.y());
        });
    });
}

bool GestureComposer::exists(const ElementHandle& element) const
{
    return element.isWindow() ? element.resolveForm(host_) != nullptr
                              : element.resolveControl(host_) != nullptr;
}

ElementHandle GestureComposer::receiver(const PointerSpace& space, QPointF point,
                                        bool captured) const
{
    if (captured && !space.namesTarget() && exists(pressed_))
        return pressed_;
    return space.elementAt(point);
}

void GestureComposer::press(const PointerSpace& space, QPointF point, int button,
                            bool secondOfDoubleClick)
{
    if (isDragging())
        return;
    // A press while another button is held goes where the first one went; a press of a
    // button that never came up starts afresh.
    const ElementHandle target = receiver(space, point, (heldButtons_ & ~button) != 0);
    if (target.isEmpty())
        return;
    pressed_ = target;
    heldButtons_ |= button;
    if (secondOfDoubleClick && button == LeftButton) {
        afterDoubleClick_ = true;
        dispatch([&] { onElement(target, [](auto& element) { element.userDblClick(); }); });
        return;
    }
    afterDoubleClick_ = false;
    mouseEvent(Mouse::Down, target, button, space.toElement(target, point));
}

void GestureComposer::move(const PointerSpace& space, QPointF point, int buttons)
{
    if (isDragging())
        return;
    const ElementHandle target = receiver(space, point, buttons != 0);
    if (!target.isEmpty())
        mouseEvent(Mouse::Move, target, buttons, space.toElement(target, point));
}

void GestureComposer::release(const PointerSpace& space, QPointF point, int button,
                              int buttonsStillHeld)
{
    if (isDragging()) {
        heldButtons_ = buttonsStillHeld;
        // The drag ends with the left button: the drop takes the place of the release.
        if (buttonsStillHeld & LeftButton)
            return;
        const PointerSpace::DropPlace place = space.dropPlaceAt(point);
        if (place.space)
            drop(*place.space, place.point);
        else
            dropOutside();
        return;
    }
    const ElementHandle target = receiver(space, point, true);
    // A click is a left press and release on one element; the release that ends a
    // double-click makes none.
    const bool click = button == LeftButton && !afterDoubleClick_ && !target.isEmpty() &&
                       target == pressed_ && space.isOver(target, point);
    heldButtons_ = buttonsStillHeld;
    if (buttonsStillHeld == 0)
        pressed_ = {};
    afterDoubleClick_ = false;
    if (target.isEmpty())
        return;
    mouseEvent(Mouse::Up, target, button, space.toElement(target, point));
    if (click)
        this->click(target);
}

void GestureComposer::drop(const PointerSpace& space, QPointF point)
{
    if (!isDragging())
        return;
    pressed_ = {};
    heldButtons_ = 0;
    afterDoubleClick_ = false;
    // The drag ends whatever the drop does, even when it fails.
    struct EndDrag
    {
        FormHost& host;
        ~EndDrag() { host.endDrag(); }
    } endDrag{host_};
    const ElementHandle target = space.elementAt(point);
    if (target.isEmpty())
        return;
    const QPointF at = space.toElement(target, point);
    dispatch([&] {
        onElement(target, [&](auto& element) {
            if (element.on.dragDrop)
                element.on.dragDrop(at.x(), at.y());
        });
    });
}

void GestureComposer::dropOutside()
{
    if (!isDragging())
        return;
    pressed_ = {};
    heldButtons_ = 0;
    afterDoubleClick_ = false;
    host_.endDrag();
}

ElementHandle GestureComposer::fileDropTarget(const ElementHandle& element) const
{
    if (element.isWindow()) {
        const Form* form = element.resolveForm(host_);
        return form && form->on.filesDropped ? element : ElementHandle();
    }
    const Control* control = element.resolveControl(host_);
    if (!control)
        return {};
    for (const Control* part = control; part; part = part->container()) {
        if (part->on.filesDropped)
            return ElementHandle::of(*part);
    }
    return control->form().on.filesDropped ? ElementHandle::of(control->form()) : ElementHandle();
}

bool GestureComposer::takesFilesAt(const PointerSpace& space, QPointF point) const
{
    return !fileDropTarget(space.elementAt(point)).isEmpty();
}

bool GestureComposer::dropFiles(const PointerSpace& space, QPointF point, const QList<QUrl>& uris)
{
    const ElementHandle target = fileDropTarget(space.elementAt(point));
    const QStringList paths = localFilePaths(uris, &host_.services().files);
    if (target.isEmpty() || paths.isEmpty())
        return false;
    dispatch([&] {
        onElement(target, [&](auto& element) {
            if (element.on.filesDropped)
                element.on.filesDropped(paths);
        });
    });
    return true;
}

void GestureComposer::click(const ElementHandle& element)
{
    dispatch([&] {
        if (MenuItem* item = element.resolveMenu(host_))
            item->userClick();
        else
            onElement(element, [](auto& target) { target.userClick(); });
    });
}

void GestureComposer::doubleClick(const ElementHandle& element)
{
    click(element);
    // The click may have destroyed the element; a new one in its place is not it. A menu
    // item takes no double-click.
    dispatch([&] { onElement(element, [](auto& target) { target.userDblClick(); }); });
}

bool GestureComposer::wheel(const PointerSpace& space, QPointF point, QPoint delta, bool shift)
{
    if (isDragging())
        return false;
    const ElementHandle element = space.elementAt(point);
    const Form* form = element.resolveForm(host_);
    if (!form || !form->on.wheel)
        return false;
    if (shift && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    if (delta.isNull())
        return true;
    dispatch([&] {
        Form* window = element.resolveForm(host_);
        if (window && window->on.wheel)
            window->on.wheel(delta.x(), delta.y());
    });
    return true;
}

bool GestureComposer::keyDown(const ElementHandle& focus, int keyCode)
{
    Form* form = focus.resolveForm(host_);
    if (!form)
        return false;
    MenuItem* item = form->menuShortcut(keyCode);
    if (item && !keepsKey(focus.resolveControl(host_), keyCode)) {
        click(ElementHandle::of(*item));
        return true;
    }
    if (focus.isWindow() || form->previewsKeys())
        dispatch([&] {
            if (Form* window = focus.resolveForm(host_))
                window->userKeyDown(keyCode);
        });
    if (focus.isWindow())
        return false;
    dispatch([&] {
        Control* control = focus.resolveControl(host_);
        if (control && control->on.keyDown)
            control->on.keyDown(keyCode);
    });
    return false;
}

void GestureComposer::typed(const ElementHandle& focus, int charCode, bool textBoxTakesItItself)
{
    dispatch([&] {
        Control* control = focus.resolveControl(host_);
        if (control && control->on.keyPress)
            control->on.keyPress(charCode);
        // Printable characters then go into the text box, unless its widget does that.
        control = focus.resolveControl(host_);
        if (textBoxTakesItItself || charCode < 32 || !control ||
            control->kind() != ControlKind::TextBox)
            return;
        auto& box = static_cast<TextBox&>(*control);
        box.setText(box.text() + QChar(charCode));
    });
}

} // namespace tavro
