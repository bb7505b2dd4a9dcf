#pragma once

#include "views/view_context.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <memory>
#include <vector>

class QKeyEvent;
class QMenuBar;

class QScreen;

namespace tavro::desktop {

class FormClientArea;
class MenuBarView;

// One window of the program: its frame kind, caption, place and size, visibility and
// window state, menu bar and client area, all drawn from the form's state. What the
// user does to the window (close, move, resize, minimise, keys) goes to the form.
class FormView : public QWidget, public ViewContext
{
public:
    using Deliver = std::function<void(const std::function<void()>&)>;

    // `onScreen` false builds the window for a snapshot only: it is never shown and
    // forwards nothing. `popupsLater`: the menus' items wait for `fillMenus` (or a menu's
    // first opening), so that the window's first frame is not kept waiting for them.
    FormView(Form& form, Deliver deliver, bool onScreen, bool popupsLater = false);
    ~FormView() override;

    // ViewContext
    Form* form() const override { return form_; }
    TwipsScale scale() const override { return scale_; }
    void deliver(const std::function<void()>& event) override;
    void pointerInput(QWidget* receiver, const QMouseEvent& event) override;

    // The form has been destroyed: from now on the view neither reads nor forwards.
    void detach();
    void syncFromState();
    void fillMenus();

    FormClientArea* clientArea() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }
    MenuBarView* menus() const { return menus_.get(); }

    // The screen a window maximises on: the one the main window is on. Unset: wherever
    // the window system puts it.
    std::function<QScreen*()> homeScreen;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWindowFlags();
    void applyGeometry();
    void applyPresence();
    void moveToHomeScreen();
    void layoutParts();
    int menuBarHeight() const;
    bool isUserEvent(const QEvent& event) const;
    // Says whether the key is used up (a menu shortcut took it).
    bool keyPressed(QWidget* receiver, const QKeyEvent& event);
    // F10, or Alt pressed and released alone, opens the menu bar's first menu; the arrow
    // keys then walk the bar and its menus. Says whether the key was taken.
    bool menuKey(const QKeyEvent& event);
    void openMenuBar();

    Form* form_;
    Deliver deliver_;
    bool onScreen_;
    bool fixedSize_ = false;
    TwipsScale scale_;
    QMenuBar* menuBar_ = nullptr;
    std::unique_ptr<MenuBarView> menus_;
    FormClientArea* client_ = nullptr;
    int raisesSeen_ = 0;
    bool altAlone_ = false; // Alt is down and no other key or button came since
    bool applying_ = false;
    // Places and sizes given to the window whose confirmation may still come back from
    // the window system; they are not the user's moves.
    std::vector<QPoint> appliedPositions_;
    std::vector<QSize> appliedSizes_;
};

} // namespace tavro::desktop
