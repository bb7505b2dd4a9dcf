#pragma once

#include "forms/form.h"
#include "forms/gesture_composer.h"
#include "pictures/picture_store.h"
#include "services/services.h"
#include "session/module1.h"
#include "session/page_choices.h"
#include "session/settings_places.h"
#include "text/text_encoding.h"

#include <QJsonObject>

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace tavro {

class MainWindow;
class SheetWindow;
class ViewerWindow;
class ColourWindow;
class AlbumSurfaceWindow;
class TitleDialog;
class SettingsDialog;
class SaveNameDialog;
class PageDialog;

// Commands that let pending events run while they work, and so must not be started
// again from within those events.
enum class LongCommand
{
    Placement,
};

// The product's name, shown in the main window's caption and as the title of
// messages that have none of their own.
inline const QString ProductName = QStringLiteral("Tavro");

// What one feature needs of another, reached through the session instead of by
// including the other feature: the program (app/) sets each when it is made.
struct FeatureLinks
{
    // The drive, folder and file lists open `folder` (browse), as a drop asks.
    std::function<void(const QString& folder)> openFolderInLists;
    // The screen's scaling changed: the pictures shown are asked for at the new size.
    std::function<void()> devicePixelRatioChanged;
};

// The running program's state: its nine windows, created on first use, the shared
// module, the settings, the picture store, the gesture component and the platform
// services. Every command runs on one thread, one event at a time. The windows are made
// by `createWindow`, which the program (app/) gives with their commands connected.
class Application : public FormHost
{
public:
    explicit Application(Services& services);
    ~Application() override;

    // How `launch` orders the start-up: `Whole` runs all of it before returning;
    // `FirstFrameFirst` leaves the steps the main window's first frame does not need (the
    // lists' folder reads and what follows them) for `finishStartUp`, so that the window
    // is drawn without waiting for them.
    enum class LaunchOrder
    {
        Whole,
        FirstFrameFirst
    };
    // Start-up: creates the main window, whose load step is the start-up sequence.
    void launch(LaunchOrder order = LaunchOrder::Whole);
    bool hasLaunched() const { return launched_; }
    // Runs the start-up steps `launch` left, in the order they were left. Every event
    // runs them first, so nothing the user does finds the start-up half done.
    void finishStartUp();
    // For the start-up sequence: runs `step` now, or leaves it for `finishStartUp`.
    void afterFirstFrame(std::function<void()> step);
    bool hasEnded() const { return ended_; }
    // Ends at once: every window is destroyed without its close events.
    void end();

    // The settings file is written back in the encoding it was read in.
    TextEncoding settingsEncoding() const { return settingsEncoding_; }
    void setSettingsEncoding(TextEncoding encoding) { settingsEncoding_ = encoding; }

    // Where the settings file is looked for and saved besides the working directory.
    const SettingsPlaces& settingsPlaces() const { return settingsPlaces_; }
    void setSettingsPlaces(SettingsPlaces places) { settingsPlaces_ = std::move(places); }
    // The folder the lists open at start-up; empty: the working directory.
    const QString& startFolder() const { return startFolder_; }
    void setStartFolder(QString folder) { startFolder_ = std::move(folder); }
    // The collage file opened at start-up (`tavro FILE.tavro`); empty: none.
    const QString& startCollage() const { return startCollage_; }
    void setStartCollage(QString file) { startCollage_ = std::move(file); }
    // Where unsaved collages are kept aside; empty: nowhere (the driver's default).
    const QString& autoSaveFolder() const { return autoSaveFolder_; }
    void setAutoSaveFolder(QString folder) { autoSaveFolder_ = std::move(folder); }

    // How the sheet goes onto paper; chosen once the settings file held them or the page
    // dialog confirmed them, and only then written to the settings file.
    PageChoices pageChoices() const { return pageChoices_.value_or(PageChoices{}); }
    const std::optional<PageChoices>& chosenPageChoices() const { return pageChoices_; }
    void setPageChoices(const PageChoices& choices) { pageChoices_ = choices; }

    Module1& module() { return module_; }
    const Module1& module() const { return module_; }

    // The windows; each is created (and runs its load step) on first use.
    MainWindow& mainWindow();
    SheetWindow& sheetWindow();
    ViewerWindow& viewer();
    ColourWindow& colourWindow();
    AlbumSurfaceWindow& albumSurface();
    TitleDialog& titleDialog();
    SettingsDialog& settingsDialog();
    SaveNameDialog& saveNameDialog();
    PageDialog& pageDialog();

    static constexpr int FormCount = 9;
    // Form1..Form9 by name; `loadedForm` never creates one.
    Form* loadedForm(const QString& name) const;
    Form& form(int number); // 1..9, created on first use
    std::vector<Form*> loadedForms() const;
    bool isLoaded(int number) const;
    void unload(int number);

    // Shows a message box; an empty title is the product's name.
    int message(const QString& text, const QString& title = QString(),
                MessageButtons buttons = MessageButtons::Ok);

    QJsonObject dump() const;

    // Runs `command` unless it is running already (pending events let the user start it
    // again); says whether it ran.
    bool runExclusive(LongCommand command, const std::function<void()>& run);
    // Whether a long command is running (and lets pending events run meanwhile).
    bool isRunning(LongCommand command) const { return running_.count(command) != 0; }

    // Raw mouse and key input from the views or the driver becomes events here.
    GestureComposer& gestures() override { return gestures_; }

    FeatureLinks& links() { return links_; }

    // How many of the screen's pixels one pixel of the windows takes (the scaling of the
    // screen they are on: 1, 1.25, 1.5, 2). The layout stays in twips and the windows'
    // pixels; the pictures the windows show are decoded for the screen's pixels. The
    // desktop sets it from the screen, the driver from the scenario; a change runs
    // `FeatureLinks::devicePixelRatioChanged`.
    double devicePixelRatio() const { return devicePixelRatio_; }
    void setDevicePixelRatio(double ratio);

    // One user event (input, a timer's tick, finished background work, a scenario
    // line): runs `event`. A step that fails ends the event, not the program, and is told
    // to the failure listener; once the outermost event is over, `afterEvent` runs. Events
    // run inside another (while a modal window or pending events run) nest.
    void runEvent(const std::function<void()>& event) override;
    // Told of the failure that ended an event, from inside the handler that caught it: it
    // may rethrow, or throw its own error to stop everything (the driver does). Without
    // one, the failure is logged.
    using FailureListener = std::function<void(const std::exception& failure)>;
    void setFailureListener(FailureListener listener) { failureListener_ = std::move(listener); }
    // Called once an outside event (user input, timer) has been handled: frees what the
    // event discarded and the renditions no longer shown.
    void afterEvent();
    // Told whenever the state of a window changes or windows come and go.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Told at the end of `afterEvent`, once an outside event is over (what the event
    // changed is one step of the collage's history).
    void setEventEndListener(std::function<void()> listener)
    {
        eventEndListener_ = std::move(listener);
    }
    // Counts the changes of the windows' state, to tell cheaply whether an event changed
    // anything.
    quint64 changeCount() const { return changeCount_; }

    // FormHost
    Services& services() override { return services_; }
    ObjectId newObjectId() override { return nextObjectId_++; }
    Form* loadedFormById(ObjectId id) const override;
    PictureStore& pictureStore() override { return pictureStore_; }
    void formChanged(Form& form) override;
    void unloadForm(Form& form) override;
    QPointF defaultPlace(const Form& form) override;
    void beginDrag(Control& source) override;
    Control* dragSource() const override { return dragSource_.resolveControl(*this); }
    void endDrag() override;

protected:
    // Window `number` (1..9) as it is designed, its events connected; its load step has
    // not run yet.
    virtual std::unique_ptr<Form> createWindow(int number) = 0;

private:
    template <class T> T& ensure(int number);
    void notify();
    // Whether an element of a loaded window still shows a picture with these renditions.
    bool showsPicture(const RenditionKey& renditionKey) const;

    Services& services_;
    PictureStore pictureStore_;
    GestureComposer gestures_{*this};
    Module1 module_;
    std::array<std::unique_ptr<Form>, FormCount> forms_;
    std::vector<std::unique_ptr<Form>> discarded_;
    TextEncoding settingsEncoding_ = TextEncoding::Utf8;
    std::optional<PageChoices> pageChoices_;
    std::set<LongCommand> running_;
    SettingsPlaces settingsPlaces_;
    QString startFolder_;
    QString startCollage_;
    QString autoSaveFolder_;
    bool launched_ = false;
    bool ended_ = false;
    bool leavingStepsForLater_ = false;
    bool finishingStartUp_ = false;
    std::deque<std::function<void()>> startUpSteps_;
    ElementHandle dragSource_;
    ObjectId nextObjectId_ = 1;
    std::function<void()> listener_;
    std::function<void()> eventEndListener_;
    quint64 changeCount_ = 0;
    FeatureLinks links_;
    double devicePixelRatio_ = 1;
    FailureListener failureListener_;
    int eventDepth_ = 0;
};

} // namespace tavro
