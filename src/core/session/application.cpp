/*
 * Keeps the session's nine window slots, fills each on first request through `createWindow`, and
 * runs its load step. Every outside event goes through `runEvent`. It first finishes any deferred
 * start-up steps, then runs the handler and catches its failures. When the outermost event ends,
 * `afterEvent` frees the windows and elements discarded meanwhile and drops renditions no element
 * still shows. Each state change bumps `changeCount_` and calls the change listener.
 */
#include "application.h"

#include "forms/picture_controls.h"
#include "session/window_placement.h"
#include "session/windows/album_surface_window.h"
#include "session/windows/colour_window.h"
#include "session/windows/main_window.h"
#include "session/windows/page_dialog.h"
#include "session/windows/save_name_dialog.h"
#include "session/windows/settings_dialog.h"
#include "session/windows/sheet_window.h"
#include "session/windows/title_dialog.h"
#include "session/windows/viewer_window.h"

#include <QJsonArray>
#include <QtDebug>

#include <cmath>

namespace tavro {

Application::Application(Services& services)
    : services_(services),
      pictureStore_(services.pictures, services.background, services.files, services.screen)
{
}

Application::~Application()
{
    // Windows go in reverse order of their numbers; none runs close events here.
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form)
        form->reset();
}

// `leavingStepsForLater_` is true only while the main window is created, so only steps the
// start-up sequence hands to `afterFirstFrame` are deferred; steps asked for later run at once.
void Application::launch(LaunchOrder order)
{
    launched_ = true;
    leavingStepsForLater_ = order == LaunchOrder::FirstFrameFirst;
    mainWindow(); // its load step is the start-up sequence
    leavingStepsForLater_ = false;
    // The start-up sequence can end the program, for instance by calling `end` or unloading the
    // main window; `launched_` is already true, so the last unload counts as ending.
    if (!ended_)
        mainWindow().show();
    notify();
}

void Application::afterFirstFrame(std::function<void()> step)
{
    if (leavingStepsForLater_)
        startUpSteps_.push_back(std::move(step));
    else
        step();
}

void Application::finishStartUp()
{
    // A message box lets events run: those within the start-up sequence leave the steps
    // to `launch`'s caller, those within a step leave the later steps to this loop.
    if (leavingStepsForLater_ || finishingStartUp_)
        return;
    // This guard clears `finishingStartUp_` however the loop ends, even when a step throws, so
    // later events can still finish the remaining steps.
    struct Finishing
    {
        bool& flag;
        explicit Finishing(bool& f) : flag(f) { flag = true; }
        ~Finishing() { flag = false; }
    } finishing(finishingStartUp_);
    while (!startUpSteps_.empty() && !ended_) {
        // The step is taken off the deque before it runs, so the deque only holds steps that have
        // not started. A nested event inside `step()` returns early because the flag is set.
        const std::function<void()> step = std::move(startUpSteps_.front());
        startUpSteps_.pop_front();
        step();
    }
    // An ended program has no window left for them.
    startUpSteps_.clear();
}

void Application::setDevicePixelRatio(double ratio)
{
    // `!(ratio > 0)` also rejects NaN, which compares false; `isfinite` rejects infinity. So 0, -1
    // and NaN all throw.
    if (!(ratio > 0) || !std::isfinite(ratio))
        throw PlatformError(QStringLiteral("no device pixel ratio %1").arg(ratio));
    if (ratio == devicePixelRatio_)
        return;
    devicePixelRatio_ = ratio;
    pictureStore_.setDevicePixelRatio(ratio);
    // Only a running program is told about the change; before `launch` or after `end`, the store
    // is simply updated.
    if (launched_ && !ended_ && links_.devicePixelRatioChanged)
        links_.devicePixelRatioChanged();
}

void Application::end()
{
    // The windows are moved into `discarded_` instead of being destroyed, because `end` may be
    // called from one of their own handlers. They are freed in `afterEvent`, and their emptied
    // slots make `isLoaded` false at once.
    for (auto& form : forms_) {
        if (form)
            discarded_.push_back(std::move(form));
    }
    ended_ = true;
    dragSource_ = {};
    notify();
}

Form& Application::form(int number)
{
    if (number < 1 || number > FormCount)
        throw PlatformError(QStringLiteral("no window Form%1").arg(number));
    auto& slot = forms_[static_cast<std::size_t>(number - 1)];
    // The slot is filled before the load step runs, so a load step that asks for its own window
    // again gets this one and does not create a second. `notify` runs first, so the listener sees
    // the window before it loads.
    if (!slot) {
        slot = createWindow(number);
        Form& created = *slot;
        notify();
        created.load();
        if (created.on.load)
            created.on.load();
        return created;
    }
    return *slot;
}

template <class T> T& Application::ensure(int number)
{
    // The cast holds only if `createWindow` returns, for each number, the class its accessor
    // expects: 1 for MainWindow, 2 for SheetWindow, and so on.
    return static_cast<T&>(form(number));
}

MainWindow& Application::mainWindow()
{
    return ensure<MainWindow>(1);
}
SheetWindow& Application::sheetWindow()
{
    return ensure<SheetWindow>(2);
}
ViewerWindow& Application::viewer()
{
    return ensure<ViewerWindow>(3);
}
ColourWindow& Application::colourWindow()
{
    return ensure<ColourWindow>(4);
}
AlbumSurfaceWindow& Application::albumSurface()
{
    return ensure<AlbumSurfaceWindow>(5);
}
TitleDialog& Application::titleDialog()
{
    return ensure<TitleDialog>(6);
}
SettingsDialog& Application::settingsDialog()
{
    return ensure<SettingsDialog>(7);
}
SaveNameDialog& Application::saveNameDialog()
{
    return ensure<SaveNameDialog>(8);
}

PageDialog& Application::pageDialog()
{
    return ensure<PageDialog>(9);
}

Form* Application::loadedForm(const QString& name) const
{
    for (const auto& form : forms_) {
        if (form && form->name() == name)
            return form.get();
    }
    return nullptr;
}

Form* Application::loadedFormById(ObjectId id) const
{
    for (const auto& form : forms_) {
        if (form && form->id() == id)
            return form.get();
    }
    return nullptr;
}

std::vector<Form*> Application::loadedForms() const
{
    std::vector<Form*> result;
    for (const auto& form : forms_) {
        if (form)
            result.push_back(form.get());
    }
    return result;
}

bool Application::isLoaded(int number) const
{
    return number >= 1 && number <= FormCount && forms_[static_cast<std::size_t>(number - 1)];
}

void Application::unload(int number)
{
    if (!isLoaded(number))
        return;
    auto& slot = forms_[static_cast<std::size_t>(number - 1)];
    // A form already unloading is skipped, so an `on.unload` handler that unloads its own window
    // again returns here.
    if (slot->isUnloading())
        return;
    slot->markUnloading();
    if (slot->on.unload)
        slot->on.unload();
    if (dragSource_.form == slot->id())
        dragSource_ = {};
    // The form may be running one of its own handlers: it is freed after the event.
    discarded_.push_back(std::move(slot));
    // Unloading the last window ends the program only after `launch`; before that, the slots may
    // all be empty.
    if (launched_ && loadedForms().empty())
        ended_ = true;
    notify();
}

QPointF Application::defaultPlace(const Form& form)
{
    const ScreenGeometry screen = services_.screen.geometry();
    const QSizeF size(form.width(), form.height());
    // The main window has no title bar and cannot be moved out of the way: the sheet
    // window opens beside it, dialogs in the middle of the screen.
    const Form* main = forms_[0].get();
    // `forms_[1]` is Form2, the sheet window. It opens beside the main window only when Form1 is
    // loaded; otherwise it is centred like the dialogs.
    if (main && &form == forms_[1].get())
        return placeBeside(size, QRectF(main->left(), main->top(), main->width(), main->height()),
                           screen);
    return centredPlace(size, screen);
}

void Application::unloadForm(Form& form)
{
    // After `unload` moves the matching slot out, that slot is null, so later iterations of the
    // loop never match it again.
    for (int number = 1; number <= FormCount; ++number) {
        if (forms_[static_cast<std::size_t>(number - 1)].get() == &form)
            unload(number);
    }
}

int Application::message(const QString& text, const QString& title, MessageButtons buttons)
{
    return services_.messages.show(text, title.isEmpty() ? ProductName : title, buttons);
}

void Application::formChanged(Form& form)
{
    Q_UNUSED(form);
    notify();
}

void Application::notify()
{
    ++changeCount_;
    if (listener_)
        listener_();
}

void Application::beginDrag(Control& source)
{
    dragSource_ = ElementHandle::of(source);
    notify();
}

void Application::endDrag()
{
    dragSource_ = {};
    notify();
}

bool Application::runExclusive(LongCommand command, const std::function<void()>& run)
{
    // `insert` reports `second == false` when the command is already in the set, so a nested
    // second start is refused. `Finished` removes it again even if `run` throws.
    if (!running_.insert(command).second)
        return false;
    struct Finished
    {
        std::set<LongCommand>& running;
        LongCommand command;
        ~Finished() { running.erase(command); }
    } finished{running_, command};
    run();
    return true;
}

void Application::runEvent(const std::function<void()>& event)
{
    // The depth goes back down however the event ends, also when a listener's error
    // ends the run.
    struct Depth
    {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
    };
    {
        // The depth counts nested events. The scope closes before the check below, so the
        // outermost event sees 0.
        const Depth nested(eventDepth_);
        try {
            finishStartUp();
            event();
        } catch (const std::exception& failure) {
            // Only `std::exception` is caught here. If the failure listener rethrows, the
            // exception leaves `runEvent` after the depth has gone back down, and `afterEvent` is
            // skipped for this event.
            if (failureListener_)
                failureListener_(failure);
            else
                qWarning("tavro: %s", failure.what());
        }
    }
    // Elements destroyed during the event are freed once no handler is running.
    if (eventDepth_ == 0)
        afterEvent();
}

void Application::afterEvent()
{
    // Forms discarded by `unload` or `end` are freed first; then each remaining form frees the
    // elements it discarded.
    discarded_.clear();
    for (const auto& form : forms_) {
        if (form)
            form->releaseDiscarded();
    }
    // Renditions go with the last element that showed their picture.
    pictureStore_.dropUnused([this](const RenditionKey& key) { return showsPicture(key); });
    if (eventEndListener_)
        eventEndListener_();
}

bool Application::showsPicture(const RenditionKey& renditionKey) const
{
    // After `end`, nothing counts as shown, so the next `dropUnused` can release every rendition.
    if (ended_)
        return false;
    for (const Form* form : loadedForms()) {
        for (const Control* control : form->controls()) {
            // Element 0 of an array is the pattern its elements copy (on the main window,
            // the placement preview): what it shows keeps no renditions.
            if (control->index() == 0)
                continue;
            const Picture* shown = nullptr;
            // Only Image and PictureBox elements hold pictures; any other kind leaves `shown`
            // null.
            if (control->kind() == ControlKind::Image)
                shown = &static_cast<const ImageElement*>(control)->picture();
            else if (control->kind() == ControlKind::PictureBox)
                shown = &static_cast<const PictureBox*>(control)->picture();
            if (shown && shown->renditionKey() == renditionKey)
                return true;
        }
    }
    return false;
}

QJsonObject Application::dump() const
{
    QJsonObject out;
    out[QStringLiteral("ended")] = ended_;
    out[QStringLiteral("Module1")] = module_.dump();
    for (int number = 1; number <= FormCount; ++number) {
        QJsonObject state;
        // Unloaded windows appear only as `{"Loaded": false}` under their `FormN` key.
        if (const auto& form = forms_[static_cast<std::size_t>(number - 1)])
            form->dump(state);
        else
            state[QStringLiteral("Loaded")] = false;
        out[QStringLiteral("Form%1").arg(number)] = state;
    }
    return out;
}

} // namespace tavro
