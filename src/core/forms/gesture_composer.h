#pragma once

#include "forms/form.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace tavro {

// Where pointer input lands. The desktop views hit-test their widgets and convert
// pixels; the driver names the element and gives points in its coordinates. Points are
// in the space's own coordinates, which only the space understands.
class PointerSpace
{
public:
    virtual ~PointerSpace() = default;
    // The window or control that takes pointer input at `point`; empty outside every
    // window.
    virtual ElementHandle elementAt(QPointF point) const = 0;
    // `point` in `element`'s own coordinates, twips.
    virtual QPointF toElement(const ElementHandle& element, QPointF point) const = 0;
    // Whether `point` lies on `element`, so that a release there completes a click.
    virtual bool isOver(const ElementHandle& element, QPointF point) const
    {
        return elementAt(point) == element;
    }
    // Whether the input itself names the element each event goes to (the driver's
    // scenarios do), rather than leaving it to the element that got the press.
    virtual bool namesTarget() const { return false; }

    // Where a drag released at `point` drops: on this space, or on the space of another
    // window under the pointer (`point` in its coordinates); no space outside every window.
    struct DropPlace
    {
        const PointerSpace* space = nullptr;
        QPointF point;
    };
    virtual DropPlace dropPlaceAt(QPointF point) const { return {this, point}; }
};

// Turns raw input into the program's events, as the toolkit the windows were designed
// for delivers them. Both the desktop views and the driver feed it:
// - a press goes to the element under the pointer, which then takes every move and
//   release until the last button is up (unless the input names the element itself);
// - a left press and release on the same element is a click; the second press of a
//   double-click is a double-click instead of a press, and its release makes no click;
// - while an element is dragged no element sees the mouse; the left button's release (or
//   the drop the driver names) ends the drag with a drop on the element under the
//   pointer, in whichever window it lies, and the drag ends even when the drop fails;
// - a key goes to the window first where it previews keys (or has no control in focus),
//   then to the control in focus; a typed character goes to the control, and into it
//   where the control is a text box that does not take the character in by itself.
// Each event it makes runs as one user event of its host.
class GestureComposer
{
public:
    explicit GestureComposer(FormHost& host) : host_(host) {}

    void press(const PointerSpace& space, QPointF point, int button, bool secondOfDoubleClick);
    void move(const PointerSpace& space, QPointF point, int buttons);
    void release(const PointerSpace& space, QPointF point, int button, int buttonsStillHeld);
    // The drag in progress ends over `point` of `space`, or outside every window.
    void drop(const PointerSpace& space, QPointF point);
    void dropOutside();

    // Files dropped from another program (a file manager's drag, as the URIs it carries),
    // which has nothing to do with the drag of an element above. The element under
    // `point` takes the local files among them when it handles such drops, else the
    // nearest container around it or its window that does. Says whether one took them.
    bool dropFiles(const PointerSpace& space, QPointF point, const QList<QUrl>& uris);
    // Whether something over `point` takes dropped files, for the drag's feedback.
    bool takesFilesAt(const PointerSpace& space, QPointF point) const;

    // A click or double-click as a whole (buttons and check boxes, which the keyboard
    // clicks too; menu items; the driver's commands): the double-click is the click, then
    // the double-click.
    void click(const ElementHandle& element);
    void doubleClick(const ElementHandle& element);

    // The wheel turned over `point` (wheel units, 120 a notch, positive away from the
    // user and to the left): the window there scrolls, where it scrolls by the wheel; with
    // Shift an upright turn scrolls sideways. Says whether a window took it.
    bool wheel(const PointerSpace& space, QPointF point, QPoint delta, bool shift);

    // `focus` is the window, or the control in focus. A key that is the shortcut of one
    // of the window's menu items clicks that item and goes no further (nor does the
    // character it types), unless the control in focus uses it itself (Enter in a text
    // box, a combo box or the folder list): says whether it did.
    bool keyDown(const ElementHandle& focus, int keyCode);
    void typed(const ElementHandle& focus, int charCode, bool textBoxTakesItItself);

    bool isDragging() const { return host_.dragSource() != nullptr; }
    // The element that got the press, until the last button is released.
    const ElementHandle& pressed() const { return pressed_; }
    int heldButtons() const { return heldButtons_; }

private:
    enum class Mouse
    {
        Down,
        Move,
        Up
    };
    void dispatch(const std::function<void()>& event);
    // Runs `action` on the control `element` names, else on its window (as `Control&` or
    // `Form&`, whose events and user actions share their names); nothing once it is gone.
    template <class Action> void onElement(const ElementHandle& element, Action&& action) const;
    void mouseEvent(Mouse kind, const ElementHandle& element, int button, QPointF at);
    bool exists(const ElementHandle& element) const;
    // The element, container or window that takes files dropped on `element`; empty
    // when none does.
    ElementHandle fileDropTarget(const ElementHandle& element) const;
    // Where an event at `point` goes: the pressed element while it holds the pointer.
    ElementHandle receiver(const PointerSpace& space, QPointF point, bool captured) const;

    FormHost& host_;
    ElementHandle pressed_;
    int heldButtons_ = 0;
    bool afterDoubleClick_ = false;
};

// The files among dropped URIs, as absolute paths in the order dropped: only `file:` URIs
// of this machine (no other host) naming an absolute path; anything else is passed over.
// With `files`, names that are not UTF-8 read as its lists read them.
QStringList localFilePaths(const QList<QUrl>& uris, const FileSystem* files = nullptr);

// A control's top-left corner in its window's client area, twips: its place inside
// each container added up.
QPointF positionInWindow(const Control& control);

} // namespace tavro
