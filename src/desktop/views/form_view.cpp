/*
 * Keeps one top-level window in step with a form's state, and turns what the user does to that
 * window into calls on the form. syncFromState pushes the caption, menus, client area, geometry
 * and presence outward. While applyGeometry and applyPresence change the window they set
 * applying_, and they keep the sizes and positions they asked for in short pending lists. This
 * lets moveEvent, resizeEvent and changeEvent tell the window system's echo of those changes from
 * the user's own changes. User changes reach the form only through deliver, as closures that check
 * form_ again when they run. An application-wide event filter, installed only for on-screen
 * windows, takes wheel and key events for this window before its widgets see them.
 */
#include "views/form_view.h"

#include "views/form_client_area.h"
#include "views/input_codes.h"
#include "views/menu_bar_view.h"

#include "forms/control.h"
#include "forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace tavro::desktop {
namespace {

// How many applied places or sizes stay pending. Remembering a ninth drops the oldest, so a
// confirmation that never arrives cannot make a list grow.
constexpr std::size_t PendingLimit = 8;

// A menu bar that lays its captions out once for a width: a window's sync asks for its
// height several times, and each asking shapes every caption again.
class MenuBarOfWindow final : public QMenuBar
{
public:
    using QMenuBar::QMenuBar;

    // Answers from the last measurement while both the asked width and the window's width are
    // unchanged. For example, when a sync asks for width 640 twice with the window 640 wide, the
    // second call returns measuredHeight_ with no layout pass.
    int heightForWidth(int width) const override
    {
        // Qt lays the bar out at its window's width: that is part of the key too.
        const QSize key(width, parentWidget() ? parentWidget()->width() : 0);
        if (measuredAt_ != key) {
            measuredHeight_ = QMenuBar::heightForWidth(width);
            measuredAt_ = key;
        }
        return measuredHeight_;
    }

protected:
    // Any event that can change the captions' sizes or order resets the key to (-1, -1), which no
    // real request matches, so the next heightForWidth measures again. The event itself still goes
    // on to QMenuBar.
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::LayoutDirectionChange:
            measuredAt_ = QSize(-1, -1);
            break;
        default:
            break;
        }
        return QMenuBar::event(event);
    }

private:
    // Mutable because the cache is filled inside the const heightForWidth.
    mutable QSize measuredAt_{-1, -1};
    mutable int measuredHeight_ = 0;
};

// Says whether `value` confirms something this view applied. If it is found, it and every entry
// before it are dropped. For example, pending {A, B, C} with value B leaves {C}, while value D
// leaves the list as it was and returns false.
template <class T> bool consumePending(std::vector<T>& pending, const T& value)
{
    auto found = std::find(pending.begin(), pending.end(), value);
    if (found == pending.end())
        return false;
    pending.erase(pending.begin(), found + 1);
    return true;
}

// The newest entry goes last, and consumePending relies on this to drop only older entries.
template <class T> void remember(std::vector<T>& pending, const T& value)
{
    pending.push_back(value);
    if (pending.size() > PendingLimit)
        pending.erase(pending.begin());
}

// Normal maps to no state flags. applyPresence ORs the result into the window's other state bits.
Qt::WindowStates qtState(WindowState state)
{
    switch (state) {
    case WindowState::Minimized:
        return Qt::WindowMinimized;
    case WindowState::Maximized:
        return Qt::WindowMaximized;
    case WindowState::Normal:
        break;
    }
    return Qt::WindowNoState;
}

// Minimised is tested first, so a window carrying both flags reads as minimised.
WindowState formState(Qt::WindowStates states)
{
    if (states & Qt::WindowMinimized)
        return WindowState::Minimized;
    if (states & Qt::WindowMaximized)
        return WindowState::Maximized;
    return WindowState::Normal;
}

} // namespace

// The menu bar exists only when the form has menus. It is drawn inside the window, not by the
// platform, so its height is part of the layout that layoutParts and applyGeometry compute.
FormView::FormView(Form& form, Deliver deliver, bool onScreen, bool popupsLater)
    : form_(&form), deliver_(std::move(deliver)), onScreen_(onScreen), scale_(TwipsScale::of(form))
{
    setObjectName(form.name());
    applyWindowFlags();
    if (!form.menuBar().empty()) {
        menuBar_ = new MenuBarOfWindow(this);
        menuBar_->setNativeMenuBar(false);
        menuBar_->setFont(FontCatalog::qfont(MenuFont, scale_.dotsPerInch()));
        menus_ = std::make_unique<MenuBarView>(*this, form, *menuBar_,
                                               popupsLater ? MenuBarView::Popups::Later
                                                           : MenuBarView::Popups::Now);
    }
    client_ = new FormClientArea(*this, this);
    // Raise requests made before the view existed count as seen, so a new window is not raised for
    // them.
    raisesSeen_ = form.raiseRequests();
    // The filter is application-wide because keys and the wheel arrive at child widgets first;
    // detach removes it again.
    if (onScreen_)
        qApp->installEventFilter(this);
}

FormView::~FormView() = default;

// Drops the event for snapshot views, after detach, or when no deliver function was given.
void FormView::deliver(const std::function<void()>& event)
{
    if (onScreen_ && form_ && deliver_)
        deliver_(event);
}

void FormView::pointerInput(QWidget* receiver, const QMouseEvent& event)
{
    if (onScreen_ && form_)
        client_->pointerInput(receiver, event);
}

void FormView::detach()
{
    form_ = nullptr;
    if (onScreen_)
        qApp->removeEventFilter(this);
}

// None gives a frameless window, which is a tool window when the form stays off the task bar.
// Fixed gives a titled frame with a close button only if the form has a close box. Sizable gives a
// plain window when the form has a close box, and otherwise the titled frame with minimise and
// maximise buttons.
void FormView::applyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    const Qt::WindowFlags titled =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    switch (form_->border()) {
    case FormBorder::None:
        // A borderless window that stays off the task bar is a tool window.
        flags = (form_->showsInTaskbar() ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint;
        break;
    case FormBorder::Fixed:
        flags = titled | (form_->hasCloseBox() ? Qt::WindowCloseButtonHint : Qt::WindowFlags());
        break;
    case FormBorder::Sizable:
        flags = form_->hasCloseBox() ? Qt::Window : titled | Qt::WindowMinMaxButtonsHint;
        break;
    }
    // Read by applyGeometry, which pins any window that is not Sizable with setFixedSize.
    fixedSize_ = form_->border() != FormBorder::Sizable;
    setWindowFlags(flags);
}

int FormView::menuBarHeight() const
{
    // The width is at least 1, so the bar is never measured at zero width before the window has a
    // size.
    return menuBar_ ? menuBar_->heightForWidth(std::max(1, width())) : 0;
}

// The bar takes the top strip and the client area takes the rest; the client height is clamped at
// 0 when the window is shorter than the bar.
void FormView::layoutParts()
{
    const int menuHeight = menuBarHeight();
    if (menuBar_)
        menuBar_->setGeometry(0, 0, width(), menuHeight);
    client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
}

void FormView::syncFromState()
{
    if (!form_)
        return;
    // Refreshed first, because every pixel and twips conversion below uses it.
    scale_ = TwipsScale::of(*form_);
    if (windowTitle() != form_->caption())
        setWindowTitle(form_->caption());
    if (menus_)
        menus_->syncFromState();
    client_->syncFromState(*form_);
    // Called twice: this first call returns early while the window is minimised or maximised, and
    // applyPresence may then restore it to normal, so the second call can size and place it.
    applyGeometry();
    applyPresence();
    // A window just restored from minimised or maximised takes its place now.
    applyGeometry();
}

void FormView::fillMenus()
{
    if (menus_)
        menus_->fillPopups();
}

// Converts the form's client size and position from twips to pixels, with each size at least 1.
// The outer size adds the bar's height measured at the client width; for example, a 400×300 client
// with a 22-pixel bar gives 400×322.
void FormView::applyGeometry()
{
    // A minimised or maximised window keeps the place the window system gives it.
    if (onScreen_ && (form_->windowState() != WindowState::Normal ||
                      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))))
        return;
    const int clientWidth = std::max(1, scale_.pixelsX(form_->clientWidth()));
    const int clientHeight = std::max(1, scale_.pixelsY(form_->clientHeight()));
    const int menuHeight = menuBar_ ? menuBar_->heightForWidth(clientWidth) : 0;
    const QSize outer(clientWidth, clientHeight + menuHeight);
    // Marks the changes below as the view's own, so that isUserEvent rejects the events they
    // cause.
    applying_ = true;
    if (size() != outer) {
        // Recorded before resizing, so the resizeEvent this causes matches an applied size and is
        // not sent to the form as a user resize.
        remember(appliedSizes_, outer);
        // A fixed-size window gets its size from setFixedSize below instead.
        if (!fixedSize_)
            resize(outer);
    }
    if (fixedSize_ && (minimumSize() != outer || maximumSize() != outer))
        setFixedSize(outer);
    layoutParts();
    const QPoint position(scale_.pixelsX(form_->left()), scale_.pixelsY(form_->top()));
    // Snapshot views are never moved.
    if (onScreen_ && pos() != position) {
        remember(appliedPositions_, position);
        move(position);
    }
    applying_ = false;
}

void FormView::applyPresence()
{
    if (!onScreen_)
        return;
    applying_ = true;
    const Qt::WindowModality modality = form_->isModal() ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        // Modality takes effect when the window is shown.
        if (isVisible())
            hide();
        setWindowModality(modality);
    }
    if (!form_->isVisible()) {
        if (isVisible())
            hide();
    } else {
        const Qt::WindowStates wanted = qtState(form_->windowState());
        const Qt::WindowStates shown = windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
        if (shown != wanted) {
            // A window of fixed size may still be maximised.
            if (fixedSize_ && (wanted & Qt::WindowMaximized)) {
                setMinimumSize(0, 0);
                setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            }
            if (wanted & Qt::WindowMaximized)
                moveToHomeScreen();
            // Only the minimised and maximised bits are replaced; any other state bits the window
            // carries are kept.
            setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | wanted);
        }
        if (!isVisible())
            show();
    }
    applying_ = false;
    // The form counts raise requests. Any change in the count since the last sync raises and
    // activates the window once, however many requests came in between. A hidden window only takes
    // note of the new count.
    if (form_->raiseRequests() != raisesSeen_) {
        raisesSeen_ = form_->raiseRequests();
        if (isVisible()) {
            raise();
            activateWindow();
        }
    }
}

// Does nothing without a homeScreen function, when it returns no screen, or when the window is
// already on that screen. The target corner is remembered, so the moveEvent that follows is not
// taken for the user's move.
void FormView::moveToHomeScreen()
{
    QScreen* home = homeScreen ? homeScreen() : nullptr;
    if (!home || screen() == home)
        return;
    // A window maximises on the screen it lies on.
    const QRect area = home->availableGeometry();
    remember(appliedPositions_, area.topLeft());
    move(area.topLeft());
}

// A move or resize counts as the user's only when it came from the window system outside
// applyGeometry and applyPresence, and the window is visible and normal both in the form's state
// and in Qt's. So moves and sizes of minimised or maximised windows never reach the form.
bool FormView::isUserEvent(const QEvent& event) const
{
    return onScreen_ && form_ && !applying_ && event.spontaneous() && isVisible() &&
           form_->windowState() == WindowState::Normal &&
           !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

void FormView::closeEvent(QCloseEvent* event)
{
    // The form decides whether and how it closes.
    event->ignore();
    deliver([this] {
        if (form_)
            form_->userClose();
    });
}

void FormView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isUserEvent(*event))
        return;
    const QPoint at = pos();
    // A position equal to the form's own, or one this view applied, is not the user's. In the
    // second case consumePending also drops the applied positions that came before it.
    if (at == QPoint(scale_.pixelsX(form_->left()), scale_.pixelsY(form_->top())) ||
        consumePending(appliedPositions_, at))
        return;
    const Twips left = scale_.twipsX(at.x());
    const Twips top = scale_.twipsY(at.y());
    deliver([this, left, top] {
        if (form_)
            form_->userMove(left, top);
    });
}

void FormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Lays out the bar and client area on every resize, whether the user made it or not.
    layoutParts();
    if (!isUserEvent(*event))
        return;
    const QSize client = client_->size();
    const QSize stateClient(scale_.pixelsX(form_->clientWidth()),
                            scale_.pixelsY(form_->clientHeight()));
    // The state check compares the client area, while applied sizes are matched on the outer size,
    // as applyGeometry recorded them.
    if (client == stateClient || consumePending(appliedSizes_, size()))
        return;
    // The outer size keeps the frame allowance the form counts with, so that its client
    // area is the one shown.
    const Twips width = scale_.twipsX(client.width()) + (form_->width() - form_->clientWidth());
    const Twips height = scale_.twipsY(client.height()) + (form_->height() - form_->clientHeight());
    deliver([this, width, height] {
        if (form_)
            form_->userResize(width, height);
    });
}

void FormView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // State changes made by applyPresence, or made while the window is hidden, are not the user's.
    if (event->type() != QEvent::WindowStateChange || !onScreen_ || !form_ || applying_ ||
        !isVisible())
        return;
    const WindowState state = formState(windowState());
    // A change to the state the form already has, such as the echo of applyPresence's own
    // setWindowState, is dropped.
    if (state == form_->windowState())
        return;
    deliver([this, state] {
        if (form_)
            form_->userSetWindowState(state);
    });
}

bool FormView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A mouse press between Alt's press and its release stops that release from opening the menu
    // bar.
    if (type == QEvent::MouseButtonPress)
        altAlone_ = false;
    // The wheel, before the widget under the pointer sees it: a window that scrolls by it
    // takes it (the sheet window; lists elsewhere keep theirs). Taken, it goes no further.
    if (type == QEvent::Wheel && onScreen_ && form_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return client_->wheelInput(static_cast<QWidget*>(watched),
                                   static_cast<const QWheelEvent&>(*event));
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !form_ ||
        !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != this)
        return false;
    // A key goes first to the window's focus widget, then up its parents: take it once.
    QWidget* focus = focusWidget();
    // With no focus widget, the window itself is the receiver that counts.
    if (receiver != (focus ? focus : this))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Checked on both press and release, since Alt alone opens the bar only when it is released.
    if (menuKey(key))
        return true;
    if (type == QEvent::KeyRelease)
        return false;
    // A key that clicked a menu item reaches no widget.
    return keyPressed(receiver, key);
}

bool FormView::menuKey(const QKeyEvent& event)
{
    if (!onScreen_ || !menuBar_)
        return false;
    const bool press = event.type() == QEvent::KeyPress;
    if (event.key() != Qt::Key_Alt) {
        if (press)
            altAlone_ = false;
        // Apart from Alt, only F10 with no modifier opens the bar; every other key goes on.
        if (!press || event.key() != Qt::Key_F10 || event.modifiers() != Qt::NoModifier)
            return false;
        openMenuBar();
        return true;
    }
    if (press) {
        // Alt counts as alone only on a first, non-repeated press with no other modifier held; for
        // example, Ctrl+Alt leaves altAlone_ false.
        altAlone_ = !event.isAutoRepeat() && (event.modifiers() & ~Qt::AltModifier) == 0;
        return false;
    }
    // A style that walks the bar from Alt itself does so; the release is then its own.
    const bool opens =
        altAlone_ && !style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, this);
    altAlone_ = false;
    if (opens)
        openMenuBar();
    return opens;
}

void FormView::openMenuBar()
{
    // Activates the first item that is visible, enabled and not a separator; a bar with no such
    // item stays closed.
    for (QAction* action : menuBar_->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menuBar_->setActiveAction(action);
            return;
        }
    }
}

bool FormView::keyPressed(QWidget* receiver, const QKeyEvent& event)
{
    if (!onScreen_)
        return false;
    // The key code, when the key has one, is offered first as a key-down for the focused control.
    // Otherwise the character, if any, is reported as typed, and false still lets the widget
    // handle the key.
    const std::optional<int> key = keyCodeOf(event.key());
    const std::optional<int> character = charCodeOf(event);
    const ElementHandle focus = client_->focusOf(receiver);
    GestureComposer& gestures = form_->host().gestures();
    // A menu shortcut takes its key whole, as no character is typed.
    if (key && gestures.keyDown(focus, *key))
        return true;
    // Our text inputs are line edits, which take the typed character in themselves.
    if (character && form_)
        gestures.typed(focus, *character, true);
    return false;
}

} // namespace tavro::desktop
