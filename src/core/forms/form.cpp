/*
 * Implements a window's geometry, visibility, run-time drawing, control registry and state dump.
 * Almost every mutator ends in changed(), which raises the change count that views compare and
 * tells the host. Controls enter through adopt, which indexes them by id, by name when they are
 * outside an array, and in stacking order. Discard removes a control from lookup but keeps its
 * owning pointer in discarded_ until releaseDiscarded runs. Menu items are kept in creation order
 * and found by linear scans. Dump writes controls back to front and then menu items, gathering
 * indexed elements under their array's name.
 */
#include "form.h"

#include "forms/control.h"

#include <QJsonArray>

#include <algorithm>

namespace tavro {
namespace {

// Frame and title bar thickness in pixels, as the desktop draws them.
constexpr int SizableFramePixels = 4;
constexpr int FixedFramePixels = 3;
constexpr int TitleBarPixels = 22;
constexpr int MenuBarPixels = 20;

} // namespace

Form::Form(FormHost& host, QString name, QString caption)
    : host_(host), id_(host.newObjectId()), name_(std::move(name)), caption_(std::move(caption))
{
}

Form::~Form() = default;

void Form::userClose()
{
    host_.unloadForm(*this);
}

void Form::changed()
{
    // The count rises before the host hears of the change, so a host reading changeCount inside
    // formChanged already sees the new value.
    ++changes_;
    host_.formChanged(*this);
}

void Form::setCaption(const QString& caption)
{
    caption_ = caption;
    changed();
}

void Form::setLeft(Twips left)
{
    // An explicit position cancels a pending default place, so the first show keeps the position
    // set here.
    awaitingPlace_ = false;
    left_ = left;
    changed();
}

void Form::setTop(Twips top)
{
    awaitingPlace_ = false;
    top_ = top;
    changed();
}

void Form::setWidth(Twips width)
{
    width_ = width;
    changed();
}

void Form::setHeight(Twips height)
{
    height_ = height;
    changed();
}

void Form::setGeometry(Twips left, Twips top, Twips width, Twips height)
{
    awaitingPlace_ = false;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed();
}

void Form::setClientGeometry(Twips left, Twips top, Twips clientWidth, Twips clientHeight)
{
    // Two passes: the first makes the outer size equal to the asked client size, so clientWidth()
    // then tells how much the frame takes, and the second adds that back. For example, with a
    // sizable border at 15 twips a pixel and 4800 asked: the client is 4800 - 120 = 4680, the
    // outer width becomes 9600 - 4680 = 4920, and its client is 4800. This works because the frame
    // is a fixed offset that does not depend on size.
    setGeometry(left, top, clientWidth, clientHeight);
    setGeometry(left, top, 2 * clientWidth - this->clientWidth(),
                2 * clientHeight - this->clientHeight());
}

Twips Form::clientWidth() const
{
    // The screen is read on each call, so twips per pixel follow the current screen.
    const ScreenGeometry screen = services().screen.geometry();
    int frame = 0;
    if (border_ == FormBorder::Sizable)
        frame = SizableFramePixels;
    else if (border_ == FormBorder::Fixed)
        frame = FixedFramePixels;
    return width_ - 2 * frame * screen.twipsPerPixelX;
}

Twips Form::clientHeight() const
{
    const ScreenGeometry screen = services().screen.geometry();
    int pixels = 0;
    if (border_ == FormBorder::Sizable)
        pixels += 2 * SizableFramePixels;
    else if (border_ == FormBorder::Fixed)
        pixels += 2 * FixedFramePixels;
    // A borderless window has no title bar, whatever titleBar_ says.
    if (titleBar_ && border_ != FormBorder::None)
        pixels += TitleBarPixels;
    // Only top-level menu items fill menuBar_, so a form with only a menu bar adds one row of 20
    // pixels.
    if (!menuBar_.empty())
        pixels += MenuBarPixels;
    return height_ - pixels * screen.twipsPerPixelY;
}

void Form::takeDefaultPlace()
{
    // This runs once per openAtDefaultPlace. It sets the position without calling changed(),
    // because show and showModal call it afterwards.
    if (!awaitingPlace_)
        return;
    awaitingPlace_ = false;
    const QPointF place = host_.defaultPlace(*this);
    left_ = place.x();
    top_ = place.y();
}

void Form::show()
{
    takeDefaultPlace();
    visible_ = true;
    changed();
}

void Form::hide()
{
    visible_ = false;
    changed();
}

void Form::showModal()
{
    takeDefaultPlace();
    visible_ = true;
    modal_ = true;
    changed();
    // This call returns only once the form is hidden; modal_ is then cleared without a further
    // change notice.
    services().modal.runModal(*this);
    modal_ = false;
}

void Form::setWindowState(WindowState state)
{
    windowState_ = state;
    changed();
}

void Form::bringToFront()
{
    // A counter rather than a flag, so two requests before a view looks stay distinct.
    ++raiseRequests_;
    changed();
}

void Form::setBackColor(Colour colour)
{
    backColor_ = colour;
    changed();
}

void Form::printText(Twips x, Twips y, const QString& text)
{
    // The text takes a copy of the form's current font and black ink at the time of the call, so a
    // later setFont does not restyle it.
    surface_.texts.push_back({x, y, text, font_, rgb(0, 0, 0)});
    changed();
}

void Form::drawOutline(const QRectF& rect, Colour colour)
{
    surface_.outlines.push_back({rect, colour});
    changed();
}

void Form::clearSurface()
{
    surface_ = Surface{};
    changed();
}

Control* Form::findControl(const QString& name, int index) const
{
    // A non-negative index searches the named array. An index of -1 searches byName_, which holds
    // only controls outside arrays, so an array element is never found without its index.
    if (index >= 0) {
        auto array = arrays_.find(name);
        return array == arrays_.end() ? nullptr : array->second->find(index);
    }
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

Control* Form::controlById(ObjectId id) const
{
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

ControlArrayBase* Form::findArray(const QString& name) const
{
    auto found = arrays_.find(name);
    return found == arrays_.end() ? nullptr : found->second.get();
}

MenuItem* Form::findMenu(const QString& name, int index) const
{
    for (const auto& item : menus_) {
        if (item->name() == name && item->index() == index)
            return item.get();
    }
    return nullptr;
}

MenuItem* Form::menuById(ObjectId id) const
{
    for (const auto& item : menus_) {
        if (item->id() == id)
            return item.get();
    }
    return nullptr;
}

MenuItem* Form::menuShortcut(int keyCode) const
{
    // The walk covers the item and every menu above it: a disabled or hidden ancestor makes the
    // item unreachable.
    const auto reachable = [](const MenuItem* item) {
        for (; item; item = item->parent()) {
            if (!item->isEnabled() || !item->isVisible())
                return false;
        }
        return true;
    };
    for (const auto& item : menus_) {
        // A key code of 0 never matches; among matches, the first in creation order wins.
        if (keyCode != 0 && item->shortcutKey() == keyCode && reachable(item.get()))
            return item.get();
    }
    return nullptr;
}

MenuItem& Form::addMenu(MenuItem* parent, const QString& name, int index, const QString& caption)
{
    menus_.push_back(std::make_unique<MenuItem>(*this, name, index, caption));
    MenuItem& item = *menus_.back();
    if (parent)
        parent->addChild(&item);
    else
        menuBar_.push_back(&item);
    return item;
}

void Form::raise(Control& control)
{
    // Raising a control that is not in the stacking list does nothing and reports no change.
    auto found = std::find(stacking_.begin(), stacking_.end(), &control);
    if (found == stacking_.end())
        return;
    stacking_.erase(found);
    stacking_.push_back(&control);
    changed();
}

int Form::stackingPlace(const Control& control) const
{
    // The place counts only the controls ahead of this one that share its container. For example,
    // with stacking [A in form, B in frame, C in form], C gets 1. It gives -1 when the control is
    // not stacked.
    int place = 0;
    for (const Control* other : stacking_) {
        if (other == &control)
            return place;
        if (other->container() == control.container())
            ++place;
    }
    return -1;
}

void Form::userClick()
{
    if (on.click)
        on.click();
}

void Form::userDblClick()
{
    if (on.dblClick)
        on.dblClick();
}

void Form::userKeyDown(int keyCode)
{
    if (on.keyDown)
        on.keyDown(keyCode);
}

void Form::userMove(Twips left, Twips top)
{
    awaitingPlace_ = false;
    left_ = left;
    top_ = top;
    changed();
}

void Form::userResize(Twips width, Twips height)
{
    width_ = width;
    height_ = height;
    changed();
}

void Form::userSetWindowState(WindowState state)
{
    windowState_ = state;
    changed();
}

void Form::adopt(std::unique_ptr<Control> control)
{
    Control* raw = control.get();
    if (raw->index() < 0)
        byName_[raw->name()] = raw;
    byId_[raw->id()] = raw;
    stacking_.push_back(raw);
    owned_.push_back(std::move(control));
    changed();
}

void Form::discard(Control& control)
{
    byId_.erase(control.id());
    stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), &control), stacking_.end());
    auto found = std::find_if(owned_.begin(), owned_.end(),
                              [&](const auto& owned) { return owned.get() == &control; });
    if (found != owned_.end()) {
        // The control moves to discarded_ instead of being destroyed, so a handler that unloaded
        // it can still touch it until releaseDiscarded.
        discarded_.push_back(std::move(*found));
        owned_.erase(found);
    }
    changed();
}

void Form::dump(QJsonObject& out) const
{
    // A form that dumps itself is always reported as loaded.
    out[QStringLiteral("Loaded")] = true;
    out[QStringLiteral("Visible")] = visible_;
    out[QStringLiteral("WindowState")] = static_cast<int>(windowState_);
    out[QStringLiteral("Caption")] = caption_;
    out[QStringLiteral("Left")] = numberJson(left_);
    out[QStringLiteral("Top")] = numberJson(top_);
    out[QStringLiteral("Width")] = numberJson(width_);
    out[QStringLiteral("Height")] = numberJson(height_);
    out[QStringLiteral("BackColor")] = backColor_;
    QJsonArray outlines;
    for (const SurfaceOutline& outline : surface_.outlines) {
        QJsonObject rect;
        rect[QStringLiteral("Left")] = numberJson(outline.rect.left());
        rect[QStringLiteral("Top")] = numberJson(outline.rect.top());
        rect[QStringLiteral("Width")] = numberJson(outline.rect.width());
        rect[QStringLiteral("Height")] = numberJson(outline.rect.height());
        rect[QStringLiteral("Color")] = outline.colour;
        outlines.append(rect);
    }
    out[QStringLiteral("Outlines")] = outlines;
    dumpVariables(out);

    // Arrays are gathered first: copying a growing JSON object per element would be
    // quadratic on a sheet of a thousand tiles.
    std::map<QString, QJsonObject> arrays;
    for (const Control* control : stacking_) {
        QJsonObject state;
        control->dump(state);
        decorateDump(*control, state);
        // A plain control becomes a top-level key. An array element is filed under its index as a
        // decimal string inside its array's object.
        if (control->index() < 0)
            out[control->name()] = state;
        else
            arrays[control->name()][QString::number(control->index())] = state;
    }
    for (const auto& item : menus_) {
        QJsonObject state;
        item->dump(state);
        if (item->index() < 0)
            out[item->name()] = state;
        else
            arrays[item->name()][QString::number(item->index())] = state;
    }
    // Arrays are written last, in name order, each as a single object.
    for (const auto& [name, array] : arrays)
        out[name] = array;
}

ElementHandle ElementHandle::of(const Control& control)
{
    return {control.form().id(), control.id()};
}

Form* ElementHandle::resolveForm(const FormHost& host) const
{
    return isEmpty() ? nullptr : host.loadedFormById(form);
}

ElementHandle ElementHandle::of(const MenuItem& item)
{
    return {item.form().id(), item.id()};
}

Control* ElementHandle::resolveControl(const FormHost& host) const
{
    // A zero control id means the handle points at the window itself, so there is no control to
    // find.
    if (control == 0)
        return nullptr;
    // The form is looked up through the host each time, so a destroyed form makes both resolvers
    // return null instead of a stale pointer.
    Form* owner = resolveForm(host);
    return owner ? owner->controlById(control) : nullptr;
}

MenuItem* ElementHandle::resolveMenu(const FormHost& host) const
{
    if (control == 0)
        return nullptr;
    Form* owner = resolveForm(host);
    // The same field may hold a control's id, but controlById and menuById search separate
    // registries, so only a menu item's id resolves here.
    return owner ? owner->menuById(control) : nullptr;
}

} // namespace tavro
