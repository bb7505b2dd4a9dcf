/*
 * Application owns the program's numbered windows, making each one on first request through
 * form(), which creates it, notifies the listener and runs its load step. Unloading a window, or
 * ending the program, moves it into discarded_ instead of freeing it, because the window may still
 * be running its own handler. afterEvent frees those windows and has the picture store drop
 * renditions that no loaded tile, viewer or album surface still shows, so it is meant to run after
 * each event. Changes to windows and to the drag source reach the listener through notify.
 */
#include "application.h"

#include "app/main_window.h"
#include "app/settings_dialog.h"
#include "app/window_placement.h"
#include "colour/colour_window.h"
#include "output/album_surface_window.h"
#include "output/save_name_dialog.h"
#include "output/title_dialog.h"
#include "sheet/sheet_window.h"
#include "viewer/viewer_window.h"

#include <QJsonArray>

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

void Application::launch()
{
    // Set before the load step runs, so that if start-up unloads every window, unload marks the
    // program ended.
    launched_ = true;
    mainWindow(); // its load step is the start-up sequence
    // If the start-up sequence ended the program, the main window is not shown.
    if (!ended_)
        mainWindow().show();
    notify();
}

void Application::end()
{
    // Every slot is emptied, so loadedForms() returns nothing and isLoaded() is false until a
    // window is requested again; the windows themselves are freed by the next afterEvent.
    for (auto& form : forms_) {
        if (form)
            discarded_.push_back(std::move(form));
    }
    ended_ = true;
    dragSource_ = {};
    notify();
}

// Maps each number to its window type; a number with no case throws PlatformError.
std::unique_ptr<Form> Application::create(int number)
{
    switch (number) {
    case 1:
        return std::make_unique<MainWindow>(*this);
    case 2:
        return std::make_unique<SheetWindow>(*this);
    case 3:
        return std::make_unique<ViewerWindow>(*this);
    case 4:
        return std::make_unique<ColourWindow>(*this);
    case 5:
        return std::make_unique<AlbumSurfaceWindow>(*this);
    case 6:
        return std::make_unique<TitleDialog>(*this);
    case 7:
        return std::make_unique<SettingsDialog>(*this);
    case 8:
        return std::make_unique<SaveNameDialog>(*this);
    }
    throw PlatformError(QStringLiteral("no window Form%1").arg(number));
}

Form& Application::form(int number)
{
    if (number < 1 || number > FormCount)
        throw PlatformError(QStringLiteral("no window Form%1").arg(number));
    // Slots are indexed from zero, so Form3 lives in forms_[2].
    auto& slot = forms_[static_cast<std::size_t>(number - 1)];
    if (!slot) {
        slot = create(number);
        // The reference is taken before load() because the load step may unload the window,
        // leaving the slot empty while discarded_ keeps the object alive.
        Form& created = *slot;
        notify();
        created.load();
        return created;
    }
    return *slot;
}

template <class T> T& Application::ensure(int number)
{
    // The cast holds only because create() builds the type that goes with each number.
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
    // Stops a second unload, for example one started from the window's own unloading handler, from
    // running the teardown twice.
    if (slot->isUnloading())
        return;
    slot->markUnloading();
    slot->unloading();
    if (dragSource_.form == slot->id())
        dragSource_ = {};
    // The form may be running one of its own handlers: it is freed after the event.
    discarded_.push_back(std::move(slot));
    // Once launched, unloading the last loaded window ends the program.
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
    // With no main window loaded, the sheet window is centred like the others.
    if (main && &form == forms_[1].get())
        return placeBeside(size, QRectF(main->left(), main->top(), main->width(), main->height()),
                           screen);
    return centredPlace(size, screen);
}

void Application::unloadForm(Form& form)
{
    // A window that is not in any slot is left alone.
    for (int number = 1; number <= FormCount; ++number) {
        if (forms_[static_cast<std::size_t>(number - 1)].get() == &form)
            unload(number);
    }
}

int Application::message(const QString& text, const QString& title, MessageButtons buttons)
{
    // An empty title falls back to ProductName.
    return services_.messages.show(text, title.isEmpty() ? ProductName : title, buttons);
}

void Application::formChanged(Form& form)
{
    Q_UNUSED(form);
    notify();
}

void Application::notify()
{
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
    // If the command is already running, the call returns false without calling run, so a nested
    // or repeated command cannot start twice.
    if (!running_.insert(command).second)
        return false;
    struct Finished
    {
        std::set<LongCommand>& running;
        LongCommand command;
        // The destructor removes the command even when run throws.
        ~Finished() { running.erase(command); }
    } finished{running_, command};
    run();
    return true;
}

void Application::afterEvent()
{
    // Windows discarded during the event are freed first, then anything each window discarded
    // itself, and only then are unused renditions dropped.
    discarded_.clear();
    for (const auto& form : forms_) {
        if (form)
            form->releaseDiscarded();
    }
    // Renditions go with the last tile, viewer or album surface that showed their picture.
    pictureStore_.dropUnused([this](const RenditionKey& key) { return showsPicture(key); });
}

bool Application::showsPicture(const RenditionKey& renditionKey) const
{
    // After end, no picture counts as shown, so every rendition becomes free to drop.
    if (ended_)
        return false;
    if (const auto* sheet = static_cast<const SheetWindow*>(loadedForm(QStringLiteral("Form2")))) {
        // Each check walks every tile, so its cost grows with the number of placed tiles.
        for (const ImageElement* tile : sheet->Imagex.elementsBetween(1, MaxTileIndex)) {
            if (tile->picture().renditionKey() == renditionKey)
                return true;
        }
    }
    const auto* viewer = static_cast<const ViewerWindow*>(loadedForm(QStringLiteral("Form3")));
    if (viewer && viewer->Image1.picture().renditionKey() == renditionKey)
        return true;
    const auto* album = static_cast<const AlbumSurfaceWindow*>(loadedForm(QStringLiteral("Form5")));
    return album && album->Picture1.picture().renditionKey() == renditionKey;
}

QJsonObject Application::dump() const
{
    QJsonObject out;
    out[QStringLiteral("ended")] = ended_;
    out[QStringLiteral("Module1")] = module_.dump();
    for (int number = 1; number <= FormCount; ++number) {
        QJsonObject state;
        // Windows that are not loaded appear only as Loaded false under their FormN key.
        if (const auto& form = forms_[static_cast<std::size_t>(number - 1)])
            form->dump(state);
        else
            state[QStringLiteral("Loaded")] = false;
        out[QStringLiteral("Form%1").arg(number)] = state;
    }
    return out;
}

} // namespace tavro
