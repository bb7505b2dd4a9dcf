/*
 * Keeps one FormView per loaded form and brings the views up to date with the application core.
 * Every change the core reports runs stateChanged, which drops views of destroyed forms at once,
 * runs the modal watchers, reports the end once and starts a zero-delay single-shot timer. A burst
 * of changes therefore leads to a single sync once control returns to the event loop. sync makes
 * missing views, fills their menus and copies the state onto each; runModal spins a nested event
 * loop that its watcher quits.
 */
#include "views/view_manager.h"

#include "views/form_client_area.h"
#include "views/form_view.h"

#include "session/application.h"
#include "session/windows/main_window.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace tavro::desktop {

ViewManager::ViewManager(Application& app) : app_(app)
{
    // Single-shot with no delay: it fires once, at the event loop's next pass.
    syncTimer_.setSingleShot(true);
    syncTimer_.setInterval(0);
    QObject::connect(&syncTimer_, &QTimer::timeout, [this] { syncNow(); });
    app_.setChangeListener([this] { stateChanged(); });
    app_.pictureStore().setArrivalListener(
        [this](const RenditionKey& key) { pictureArrived(key); });
    // The core gets a ratio before any window is shown; with no primary screen it keeps its own.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        app_.setDevicePixelRatio(screen->devicePixelRatio());
}

ViewManager::~ViewManager()
{
    // The listeners are cleared first, so the core calls nothing on a manager being destroyed.
    app_.setChangeListener(nullptr);
    app_.pictureStore().setArrivalListener(nullptr);
    for (auto& [form, view] : views_) {
        view->detach();
        delete view;
    }
}

bool ViewManager::isLoaded(ObjectId formId) const
{
    return app_.loadedFormById(formId) != nullptr;
}

void ViewManager::dropViewsOfDestroyedForms()
{
    for (auto it = views_.begin(); it != views_.end();) {
        // Once the application has ended, every view is dropped.
        if (app_.hasEnded() || !isLoaded(it->first)) {
            FormView* view = it->second;
            view->detach();
            view->hide();
            // Deleted later rather than now, since the view's widgets may still be handling the
            // event that destroyed its form.
            view->deleteLater();
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
}

void ViewManager::stateChanged()
{
    // A destroyed form is freed soon after: its view lets go of it right now.
    dropViewsOfDestroyedForms();
    // The watchers are runModal's checks, which quit its loop once the form is no longer shown.
    for (const auto& watch : watchers_)
        watch();
    // endReported_ makes onEnded run only once.
    if (app_.hasEnded() && !endReported_) {
        endReported_ = true;
        if (onEnded)
            onEnded();
    }
    // A timer already running is left alone, so it fires at the first loop pass after the first
    // change of a burst.
    if (!syncTimer_.isActive())
        syncTimer_.start();
}

void ViewManager::pictureArrived(const RenditionKey& key)
{
    for (const auto& [id, view] : views_)
        view->clientArea()->pictureArrived(key);
}

void ViewManager::syncNow()
{
    sync(false);
}

void ViewManager::syncShownNow()
{
    sync(true);
}

void ViewManager::sync(bool shownOnly)
{
    // Delivering events here, as followScreenScaling does, can report changes; a nested call
    // returns at once, and since the timer was stopped, those changes start it again for a later
    // sync.
    if (syncing_)
        return;
    syncing_ = true;
    syncTimer_.stop();
    dropViewsOfDestroyedForms();
    if (!app_.hasEnded()) {
        for (Form* form : app_.loadedForms()) {
            // In shown-only mode a hidden form gets no view, though one it already has is still
            // synced.
            if (shownOnly && !form->isVisible() && views_.count(form->id()) == 0)
                continue;
            // A new id gets a null entry here, which the view made next fills.
            FormView*& view = views_[form->id()];
            if (!view) {
                // The first frame's windows show their menu bars before the menus' items
                // are made; any later sync makes them.
                view = new FormView(
                    *form, [this](const std::function<void()>& event) { deliver(event); }, true,
                    shownOnly);
                // A window other than the main one is homed on the main window's screen while that
                // is shown, and on none otherwise.
                if (form != &app_.mainWindow())
                    view->homeScreen = [this]() -> QScreen* {
                        const FormView* main = viewOf(app_.mainWindow());
                        return main && main->isVisible() ? main->screen() : nullptr;
                    };
            }
            if (!shownOnly)
                view->fillMenus();
            view->syncFromState();
            // Watched after the sync, since a window gains its platform window only once shown.
            watchScreenOf(*view);
        }
        followScreenScaling();
    }
    syncing_ = false;
}

void ViewManager::watchScreenOf(FormView& view)
{
    // A window has a platform window once it is first shown.
    QWindow* window = view.windowHandle();
    const char* watched = "tavroScreenWatched";
    // The property marks a window already connected, so it is never connected twice; a window not
    // yet shown is tried again at later syncs.
    if (!window || window->property(watched).toBool())
        return;
    window->setProperty(watched, true);
    // The view is the connection's context, so the connection ends with it.
    QObject::connect(window, &QWindow::screenChanged, &view, [this] { followScreenScaling(); });
}

void ViewManager::followScreenScaling()
{
    // The most any shown window needs: pictures decoded for it are merely scaled down
    // on a window that needs fewer.
    double ratio = 0;
    for (const auto& [id, view] : views_) {
        if (view->isVisible())
            ratio = std::max(ratio, view->devicePixelRatioF());
    }
    // With no window shown the core keeps its ratio.
    if (ratio == 0)
        return;
    if (!app_.hasEnded() && ratio != app_.devicePixelRatio())
        deliver([this, ratio] { app_.setDevicePixelRatio(ratio); });
}

void ViewManager::deliver(const std::function<void()>& event)
{
    app_.runEvent(event);
}

void ViewManager::runModal(Form& form)
{
    // Synced first, so the form's view exists and shows before the loop starts.
    syncNow();
    const ObjectId formId = form.id();
    auto showing = [this, formId] {
        const Form* shown = app_.hasEnded() ? nullptr : app_.loadedFormById(formId);
        return shown && shown->isVisible();
    };
    if (!showing())
        return;
    QEventLoop loop;
    // The watcher captures the loop by reference; list iterators stay valid as other watchers come
    // and go, so this one is erased before the loop goes out of scope.
    watchers_.push_front([&] {
        if (!showing())
            loop.quit();
    });
    const auto watcher = watchers_.begin();
    loop.exec(QEventLoop::DialogExec);
    watchers_.erase(watcher);
    // Synced again so the views show the state the modal form left.
    syncNow();
}

FormView* ViewManager::viewOf(const Form& form) const
{
    auto found = views_.find(form.id());
    return found == views_.end() ? nullptr : found->second;
}

FormView* ViewManager::viewOf(const QString& formName) const
{
    if (const Form* form = app_.loadedForm(formName))
        return viewOf(*form);
    return nullptr;
}

} // namespace tavro::desktop
