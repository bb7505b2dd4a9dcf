// The driver's commands that set up the run and that are the user's events. Mouse and
// key events go through the application's gesture component, as the desktop views'
// events do; the scenario names the element each one reaches.

#include "scenario_runner.h"

#include "forms/controls.h"
#include "forms/gesture_composer.h"
#include "forms/list_controls.h"
#include "session/application.h"
#include "session/settings_file.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"

#include <QDir>
#include <QThread>
#include <QUrl>

#include <limits>

namespace tavro::script {
namespace {

// The element a scenario line names; points are given in its own coordinates.
class NamedElementSpace : public PointerSpace
{
public:
    NamedElementSpace(const Form& form, const Control* control)
        : named_(control ? ElementHandle::of(*control) : ElementHandle::of(form)),
          width_(control ? control->width() : form.clientWidth()),
          height_(control ? control->height() : form.clientHeight())
    {
    }

    ElementHandle elementAt(QPointF) const override { return named_; }
    QPointF toElement(const ElementHandle&, QPointF point) const override { return point; }
    bool isOver(const ElementHandle& element, QPointF point) const override
    {
        return element == named_ && point.x() >= 0 && point.y() >= 0 && point.x() < width_ &&
               point.y() < height_;
    }
    bool namesTarget() const override { return true; }

private:
    ElementHandle named_;
    Twips width_;
    Twips height_;
};

} // namespace

std::vector<ScenarioRunner::Command> ScenarioRunner::setupAndEventCommands()
{
    using Args = const QStringList&;
    const Stage setup = Stage::BeforeLaunch;
    const Stage event = Stage::AfterLaunch;
    using WholeClick = void (GestureComposer::*)(const ElementHandle&);
    auto wholeClick = [](WholeClick gesture) {
        return [gesture](ScenarioRunner& r, Args args) {
            (r.app().gestures().*gesture)(r.handle(r.resolve(args[0])));
        };
    };
    auto pointer = [](PointerGesture gesture) {
        return [gesture](ScenarioRunner& r, Args args) { r.pointerCommand(args, gesture); };
    };
    return {
        {"screen", "W H [TX TY]", 2, 4, setup,
         [](ScenarioRunner& r, Args args) {
             if (args.size() == 3)
                 throw ScenarioError{QStringLiteral("usage: screen W H [TX TY]")};
             ScreenGeometry geometry;
             geometry.widthPixels = r.integer(args[0]);
             geometry.heightPixels = r.integer(args[1]);
             if (args.size() == 4) {
                 geometry.twipsPerPixelX = r.number(args[2]);
                 geometry.twipsPerPixelY = r.number(args[3]);
             }
             if (geometry.widthPixels <= 0 || geometry.heightPixels <= 0 ||
                 geometry.twipsPerPixelX <= 0 || geometry.twipsPerPixelY <= 0)
                 throw ScenarioError{QStringLiteral("screen sizes must be positive")};
             r.services_.screen.setGeometry(geometry);
         }},
        // The screen's scaling: before launch the screen the program starts on, after it
        // a window moved to a screen scaled otherwise.
        {"device-pixel-ratio", "R", 1, 1, Stage::Any,
         [](ScenarioRunner& r, Args args) {
             const double ratio = r.number(args[0]);
             if (!(ratio >= 0.5 && ratio <= 8))
                 throw ScenarioError{QStringLiteral("device-pixel-ratio takes 0.5 to 8")};
             r.devicePixelRatio_ = ratio;
             if (r.app().hasLaunched())
                 r.app().runEvent([&r, ratio] { r.app().setDevicePixelRatio(ratio); });
             else
                 r.app().setDevicePixelRatio(ratio);
         }},
        {"exedir", "DIR", 1, 1, setup,
         [](ScenarioRunner& r, Args args) {
             r.services_.files.setExecutableDirectory(r.path(args[0]));
         }},
        {"configdir", "DIR", 1, 1, setup,
         [](ScenarioRunner& r, Args args) {
             SettingsPlaces places = r.app().settingsPlaces();
             places.userFile =
                 QDir(r.path(args[0])).filePath(QStringLiteral("tavro/") + SettingsFileName);
             r.app().setSettingsPlaces(places);
         }},
        // As `tavro FILE.tavro`: the collage opens at start-up.
        {"start-collage", "FILE", 1, 1, setup,
         [](ScenarioRunner& r, Args args) { r.app().setStartCollage(r.path(args[0])); }},
        // Unsaved collages are kept aside here; without it, nowhere.
        {"autosave-dir", "PATH", 1, 1, setup,
         [](ScenarioRunner& r, Args args) { r.app().setAutoSaveFolder(r.path(args[0])); }},
        {"launch", "", 0, 0, Stage::Any,
         [](ScenarioRunner& r, Args) {
             if (r.app().hasLaunched())
                 throw ScenarioError{QStringLiteral("already launched")};
             r.launch();
         }},
        // The run waits, as a user may between two steps; a test acts on the process from
        // outside meanwhile (kills it).
        {"sleep", "SECONDS", 1, 1, Stage::Any,
         [](ScenarioRunner& r, Args args) {
             const double seconds = r.number(args[0]);
             if (seconds < 0 || seconds > 3600)
                 throw ScenarioError{QStringLiteral("sleep takes 0 to 3600 seconds")};
             QThread::msleep(static_cast<unsigned long>(seconds * 1000));
         }},
        // The program ends at once, as when its process is killed, and starts again.
        {"restart", "", 0, 0, event,
         [](ScenarioRunner& r, Args) {
             if (r.currentLineIsNested())
                 throw ScenarioError{QStringLiteral("restart inside a block")};
             r.restartPending_ = true;
         }},
        // Test hook: the main window's tile count, as if that many tiles had been placed
        // since the last clear (the placement limit is met without 32767 files).
        {"set-maxid", "N", 1, 1, event,
         [](ScenarioRunner& r, Args args) {
             const int maxid = r.integer(args[0]);
             if (maxid < 0 || maxid > MaxTileIndex)
                 throw ScenarioError{QStringLiteral("maxid is 0 to %1").arg(MaxTileIndex)};
             r.app().mainWindow().maxid = static_cast<int16_t>(maxid);
         }},
        // A click or double-click as a whole; a menu item takes the click alone.
        {"click", "REF", 1, 1, event, wholeClick(&GestureComposer::click)},
        {"dblclick", "REF", 1, 1, event, wholeClick(&GestureComposer::doubleClick)},
        {"check", "REF V", 2, 2, event,
         [](ScenarioRunner& r, Args args) {
             const int value = r.integer(args[1]);
             if (value != 0 && value != 1)
                 throw ScenarioError{QStringLiteral("a check box value is 0 or 1")};
             r.resolveAs<CheckBox>(args[0], "check box").setValue(value);
         }},
        {"text", "REF \"value\"", 2, 2, event,
         [](ScenarioRunner& r, Args args) {
             const Target target = r.resolve(args[0]);
             if (auto* box = dynamic_cast<TextBox*>(target.control))
                 box->setText(args[1]);
             else if (auto* combo = dynamic_cast<ComboBox*>(target.control))
                 combo->setText(args[1]);
             else
                 throw ScenarioError{QStringLiteral("%1 takes no text").arg(args[0])};
         }},
        {"select", "REF i j ...", 1, std::numeric_limits<qsizetype>::max(), event,
         [](ScenarioRunner& r, Args args) {
             QList<int> indexes;
             for (const QString& token : args.mid(1))
                 indexes.append(r.integer(token));
             r.resolveAs<FileList>(args[0], "file list").setSelected(indexes);
         }},
        {"folder", "REF PATH", 2, 2, event,
         [](ScenarioRunner& r, Args args) {
             r.resolveAs<FolderList>(args[0], "folder list").setPath(r.path(args[1]));
         }},
        {"drive", "REF NAME", 2, 2, event,
         [](ScenarioRunner& r, Args args) {
             r.resolveAs<DriveList>(args[0], "drive list").setDrive(args[1]);
         }},
        {"mousedown", "REF B X Y", 4, 4, event,
         pointer([](GestureComposer& gestures, const PointerSpace& space, QPointF point,
                    int button) { gestures.press(space, point, button, false); })},
        {"mousemove", "REF B X Y", 4, 4, event,
         pointer([](GestureComposer& gestures, const PointerSpace& space, QPointF point,
                    int buttons) { gestures.move(space, point, buttons); })},
        {"mouseup", "REF B X Y", 4, 4, event,
         pointer(
             [](GestureComposer& gestures, const PointerSpace& space, QPointF point, int button) {
                 gestures.release(space, point, button, gestures.heldButtons() & ~button);
             })},
        // The wheel turned over REF at X, Y: DX, DY in wheel units (120 a notch, positive
        // away from the user and to the left), `shift` held or not.
        {"wheel", "REF X Y DX DY [shift]", 5, 6, event,
         [](ScenarioRunner& r, Args args) {
             if (args.size() == 6 && args[5] != u"shift")
                 throw ScenarioError{QStringLiteral("usage: wheel REF X Y DX DY [shift]")};
             const Target target = r.resolve(args[0]);
             if (target.menu)
                 throw ScenarioError{QStringLiteral("%1 takes no mouse events").arg(args[0])};
             const NamedElementSpace space(*target.form, target.control);
             const QPoint delta(r.integer(args[3]), r.integer(args[4]));
             r.app().gestures().wheel(space, QPointF(r.number(args[1]), r.number(args[2])), delta,
                                      args.size() == 6);
         }},
        {"drop", "REF X Y", 1, 3, event, [](ScenarioRunner& r, Args args) { r.dropCommand(args); }},
        // Files dragged from a file manager and dropped on REF: each PATH is taken against
        // the working directory, a token with a scheme ("file:", "https://") is a URI;
        // `$HERE` in either is the scenario's folder.
        {"drop-files", "REF PATH ...", 2, std::numeric_limits<qsizetype>::max(), event,
         [](ScenarioRunner& r, Args args) {
             const Target target = r.resolve(args[0]);
             if (target.menu)
                 throw ScenarioError{QStringLiteral("%1 takes no dropped files").arg(args[0])};
             QList<QUrl> uris;
             for (QString token : args.mid(1)) {
                 token.replace(QStringLiteral("$HERE"), r.workingDirectory_);
                 const bool isUri = token.startsWith(QLatin1String("file:")) ||
                                    token.contains(QLatin1String("://"));
                 uris.append(isUri ? QUrl(token) : QUrl::fromLocalFile(r.path(token)));
             }
             const NamedElementSpace space(*target.form, target.control);
             GestureComposer& gestures = r.app().gestures();
             // The desktop refuses the drag over what takes no files: the user cannot drop.
             if (!gestures.takesFilesAt(space, QPointF()))
                 throw ScenarioError{QStringLiteral("%1 takes no dropped files").arg(args[0])};
             gestures.dropFiles(space, QPointF(), uris);
         }},
        {"keydown", "REF CODE", 2, 2, event,
         [](ScenarioRunner& r, Args args) {
             const Target target = r.resolve(args[0]);
             // A menu item takes no focus: its window has the key.
             const ElementHandle focus = target.control ? ElementHandle::of(*target.control)
                                                        : ElementHandle::of(*target.form);
             r.app().gestures().keyDown(focus, r.integer(args[1]));
         }},
        {"keypress", "REF CODE", 2, 2, event,
         [](ScenarioRunner& r, Args args) {
             const Target target = r.resolve(args[0]);
             const int code = r.integer(args[1]);
             if (!target.control)
                 throw ScenarioError{QStringLiteral("%1 takes no typing").arg(args[0])};
             r.app().gestures().typed(r.handle(target), code, false);
         }},
        {"close", "REF", 1, 1, event,
         [](ScenarioRunner& r, Args args) {
             const Target target = r.resolve(args[0]);
             if (target.control || target.menu)
                 throw ScenarioError{QStringLiteral("%1 is not a window").arg(args[0])};
             target.form->userClose();
         }},
        {"move", "REF LEFT TOP", 3, 3, event,
         [](ScenarioRunner& r, Args args) {
             const Target target = r.resolve(args[0]);
             if (target.control || target.menu)
                 throw ScenarioError{QStringLiteral("%1 is not a window").arg(args[0])};
             target.form->userMove(r.number(args[1]), r.number(args[2]));
         }},
        {"resize", "REF WIDTH HEIGHT", 3, 3, event,
         [](ScenarioRunner& r, Args args) {
             const Target target = r.resolve(args[0]);
             if (target.control || target.menu)
                 throw ScenarioError{QStringLiteral("%1 is not a window").arg(args[0])};
             target.form->userResize(r.number(args[1]), r.number(args[2]));
         }},
        // The user minimises, maximises or restores a window (0 normal, 1 minimised,
        // 2 maximised).
        {"windowstate", "FORM 0|1|2", 2, 2, event,
         [](ScenarioRunner& r, Args args) {
             const Target target = r.resolve(args[0]);
             const int state = r.integer(args[1]);
             if (target.control || target.menu || state < 0 || state > 2)
                 throw ScenarioError{QStringLiteral("usage: windowstate FORM 0|1|2")};
             target.form->userSetWindowState(static_cast<WindowState>(state));
         }},
        {"tick", "REF", 1, 1, event,
         [](ScenarioRunner& r, Args args) { r.resolveAs<TimerControl>(args[0], "timer").tick(); }},
    };
}

void ScenarioRunner::pointerCommand(const QStringList& args, PointerGesture gesture)
{
    const Target target = resolve(args[0]);
    if (target.menu)
        throw ScenarioError{QStringLiteral("%1 takes no mouse events").arg(args[0])};
    const NamedElementSpace space(*target.form, target.control);
    const int button = integer(args[1]);
    const QPointF point(number(args[2]), number(args[3]));
    gesture(app().gestures(), space, point, button);
}

void ScenarioRunner::dropCommand(const QStringList& args)
{
    GestureComposer& gestures = app().gestures();
    if (args.size() == 1 && args[0] == u"none") {
        gestures.dropOutside();
        return;
    }
    if (args.size() != 3)
        throw ScenarioError{QStringLiteral("usage: drop REF X Y, or drop none")};
    const Target target = resolve(args[0]);
    if (target.menu)
        throw ScenarioError{QStringLiteral("%1 takes no mouse events").arg(args[0])};
    gestures.drop(NamedElementSpace(*target.form, target.control),
                  QPointF(number(args[1]), number(args[2])));
}

} // namespace tavro::script
