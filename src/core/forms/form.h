#pragma once

#include "base/colour.h"
#include "base/numbers.h"
#include "forms/control.h"
#include "forms/control_array.h"
#include "forms/menu.h"
#include "services/services.h"
#include "text/fonts.h"

#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tavro {

class Control;
class Form;
class GestureComposer;
class PaintedSurface;
class PictureStore;

enum class WindowState
{
    Normal = 0,
    Minimized = 1,
    Maximized = 2
};

// What a form needs from the application that holds it.
class FormHost
{
public:
    virtual ~FormHost() = default;
    virtual Services& services() = 0;
    // Every window and control takes a fresh id when it is made; ids are never reused.
    virtual ObjectId newObjectId() = 0;
    // The loaded window with this id; null once it has been destroyed.
    virtual Form* loadedFormById(ObjectId id) const = 0;
    // Larger renditions of the pictures the elements show.
    virtual PictureStore& pictureStore() = 0;
    // Where raw mouse and key input becomes the forms' events.
    virtual GestureComposer& gestures() = 0;
    // Runs `event` as one user event (see `Application::runEvent`).
    virtual void runEvent(const std::function<void()>& event) = 0;
    virtual void formChanged(Form& form) = 0;
    // The user closed the form, or a command discards it: it is destroyed.
    virtual void unloadForm(Form& form) = 0;
    // Where a window that the system places opens (its outer corner, twips).
    virtual QPointF defaultPlace(const Form& form) = 0;

    // The manual drag of an element: the platform shows its outline under the pointer
    // until the drop.
    virtual void beginDrag(Control& source) = 0;
    virtual Control* dragSource() const = 0;
    virtual void endDrag() = 0;
};

// Text and outlines drawn on a window's surface at run time.
struct SurfaceText
{
    Twips x = 0;
    Twips y = 0;
    QString text;
    FontSpec font;
    Colour colour = 0;
};
struct SurfaceOutline
{
    QRectF rect; // twips
    Colour colour = 0;
};
struct Surface
{
    std::vector<SurfaceText> texts;
    std::vector<SurfaceOutline> outlines;
};

enum class FormBorder
{
    None,
    Fixed,
    Sizable
};

// The events of a window itself.
struct FormEvents
{
    std::function<void()> click;
    std::function<void()> dblClick;
    std::function<void(int keyCode)> keyDown;
    std::function<void(int button, Twips x, Twips y)> mouseDown;
    std::function<void(int buttons, Twips x, Twips y)> mouseMove;
    std::function<void(int button, Twips x, Twips y)> mouseUp;
    std::function<void(Twips x, Twips y)> dragDrop;
    // The mouse wheel (or a touchpad's scroll) anywhere over the window, in wheel units:
    // 120 a notch, positive away from the user and to the left. Only a window that
    // scrolls by it handles it.
    std::function<void(int wheelX, int wheelY)> wheel;
    // As a control's: the window takes files dropped from another program.
    std::function<void(const QStringList& paths)> filesDropped;
    // The window was created and has run its own load step (`Form::load`).
    std::function<void()> load;
    // The window is being destroyed (not when the program ends at once).
    std::function<void()> unload;
};

// A window: its own properties, its controls in stacking order, its control arrays
// and its menu. Subclasses build the design state in their constructor and finish it in
// `load()`; what the program does on loading and unloading is connected to `on`.
class Form
{
public:
    Form(FormHost& host, QString name, QString caption);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The window's own load step, run once right after creation, before its load event.
    virtual void load() {}
    // The user asked to close the window (close box or system command).
    virtual void userClose();
    bool isUnloading() const { return unloading_; }
    void markUnloading() { unloading_ = true; }

    const QString& name() const { return name_; }
    ObjectId id() const { return id_; }
    FormHost& host() const { return host_; }
    Services& services() const { return host_.services(); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    Twips left() const { return left_; }
    Twips top() const { return top_; }
    Twips width() const { return width_; }
    Twips height() const { return height_; }
    void setLeft(Twips left);
    void setTop(Twips top);
    void setWidth(Twips width);
    void setHeight(Twips height);
    void setGeometry(Twips left, Twips top, Twips width, Twips height);
    // Places the window so that its client area has this size (frame and title bar
    // come on top, as the border kind and menu bar ask).
    void setClientGeometry(Twips left, Twips top, Twips clientWidth, Twips clientHeight);
    // Size of the client area (inside frame and title bar), twips.
    Twips clientWidth() const;
    Twips clientHeight() const;

    bool isVisible() const { return visible_; }
    void show();
    void hide();
    // Shows the form modal; returns when it is hidden.
    void showModal();
    bool isModal() const { return modal_; }
    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState state);
    // Brings the window to the front (and activates it).
    void bringToFront();
    int raiseRequests() const { return raiseRequests_; }

    Colour backColor() const { return backColor_; }
    void setBackColor(Colour colour);
    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& font) { font_ = font; }

    FormBorder border() const { return border_; }
    bool hasTitleBar() const { return titleBar_; }
    bool hasCloseBox() const { return closeBox_; }
    bool showsInTaskbar() const { return showInTaskbar_; }
    // The window sees key presses before its controls do.
    bool previewsKeys() const { return keyPreview_; }

    // Run-time drawing on the window surface.
    const Surface& surface() const { return surface_; }
    void printText(Twips x, Twips y, const QString& text);
    void drawOutline(const QRectF& rect, Colour colour);
    void clearSurface();

    // Controls in stacking order, back to front.
    const std::vector<Control*>& controls() const { return stacking_; }
    Control* findControl(const QString& name, int index = -1) const;
    // The live control with this id; null once it has been destroyed.
    Control* controlById(ObjectId id) const;
    ControlArrayBase* findArray(const QString& name) const;
    MenuItem* findMenu(const QString& name, int index = -1) const;
    MenuItem* menuById(ObjectId id) const;
    const std::vector<MenuItem*>& menuBar() const { return menuBar_; }
    // The menu item that `keyCode` clicks, where it and the menus holding it are enabled
    // and visible; null when none.
    MenuItem* menuShortcut(int keyCode) const;

    // The picture box whose contents the program paints as one, if the window has one.
    virtual PaintedSurface* paintedSurface() { return nullptr; }

    void raise(Control& control);
    // Stacking place among the controls that share `control`'s container.
    int stackingPlace(const Control& control) const;

    FormEvents on;

    // What the user does to the window itself.
    void userClick();
    void userDblClick();
    void userKeyDown(int keyCode);
    void userMove(Twips left, Twips top);
    void userResize(Twips width, Twips height);
    void userSetWindowState(WindowState state);

    void dump(QJsonObject& out) const;

    void changed();
    // How many changes the window and its controls have had: a view compares it with
    // what it last drew.
    quint64 changeCount() const { return changes_; }
    // Frees the elements destroyed during the last event, once no handler runs.
    void releaseDiscarded() { discarded_.clear(); }

protected:
    template <class T, class... Args> T& add(Args&&... args)
    {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& result = *control;
        adopt(std::move(control));
        return result;
    }
    template <class T> ControlArray<T>& addArray(T& element0)
    {
        auto array = std::make_unique<ControlArray<T>>(*this, element0.name());
        ControlArray<T>& result = *array;
        result.adopt(0, element0);
        arrays_[element0.name()] = std::move(array);
        return result;
    }
    MenuItem& addMenu(MenuItem* parent, const QString& name, int index, const QString& caption);

    // Creates element `index` of `array` as a hidden copy of element 0, in front.
    template <class T> T& loadElement(ControlArray<T>& array, int index)
    {
        if (array.contains(index))
            throw PlatformError(
                QStringLiteral("%1(%2) already exists").arg(array.name()).arg(index));
        auto copy = array.at(0).cloneAs(index);
        T& element = static_cast<T&>(*copy);
        adopt(std::move(copy));
        array.adopt(index, element);
        return element;
    }
    template <class T> void unloadElement(ControlArray<T>& array, int index)
    {
        discard(*array.release(index));
    }

    void setBorder(FormBorder border) { border_ = border; }
    void setTitleBar(bool titleBar) { titleBar_ = titleBar; }
    void setCloseBox(bool closeBox) { closeBox_ = closeBox; }
    void setShowInTaskbar(bool show) { showInTaskbar_ = show; }
    // The window opens where the system puts new windows: its first showing takes the
    // host's default place, unless something placed it before.
    void openAtDefaultPlace() { awaitingPlace_ = true; }
    void setKeyPreview(bool preview) { keyPreview_ = preview; }

    // The window's own variables, for the state dump.
    virtual void dumpVariables(QJsonObject& out) const { Q_UNUSED(out); }
    // Extra keys of one control's dump (such as its stacking place on a sheet).
    virtual void decorateDump(const Control& control, QJsonObject& out) const
    {
        Q_UNUSED(control);
        Q_UNUSED(out);
    }

private:
    void adopt(std::unique_ptr<Control> control);
    void discard(Control& control);
    void takeDefaultPlace();

    FormHost& host_;
    ObjectId id_;
    QString name_;
    QString caption_;
    Twips left_ = 0;
    Twips top_ = 0;
    Twips width_ = 0;
    Twips height_ = 0;
    bool visible_ = false;
    bool modal_ = false;
    WindowState windowState_ = WindowState::Normal;
    int raiseRequests_ = 0;
    Colour backColor_ = ButtonFace;
    FontSpec font_{QStringLiteral("ＭＳ ゴシック"), 9.75, false};
    FormBorder border_ = FormBorder::Sizable;
    bool titleBar_ = true;
    bool closeBox_ = true;
    bool showInTaskbar_ = true;
    bool keyPreview_ = false;
    bool unloading_ = false;
    bool awaitingPlace_ = false;
    Surface surface_;
    quint64 changes_ = 0;

    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<std::unique_ptr<Control>> discarded_;
    std::vector<Control*> stacking_;
    std::map<QString, Control*> byName_;
    std::unordered_map<ObjectId, Control*> byId_;
    std::map<QString, std::unique_ptr<ControlArrayBase>> arrays_;
    std::vector<std::unique_ptr<MenuItem>> menus_;
    std::vector<MenuItem*> menuBar_;
};

// A window, one of its controls or one of its menu items, held across events by
// identity: it resolves to nothing once the object is destroyed, never to a new one made
// in its place.
struct ElementHandle
{
    ObjectId form = 0;
    ObjectId control = 0; // a control's or a menu item's id; 0: the window itself

    static ElementHandle of(const Form& form) { return {form.id(), 0}; }
    static ElementHandle of(const Control& control);
    static ElementHandle of(const MenuItem& item);
    bool isEmpty() const { return form == 0; }
    bool isWindow() const { return form != 0 && control == 0; }
    bool operator==(const ElementHandle&) const = default;

    Form* resolveForm(const FormHost& host) const;
    // The control, or null for a window or menu handle or a destroyed control.
    Control* resolveControl(const FormHost& host) const;
    // The menu item, or null for any other handle.
    MenuItem* resolveMenu(const FormHost& host) const;
};

} // namespace tavro
