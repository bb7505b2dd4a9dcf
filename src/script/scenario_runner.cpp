#include "scenario_runner.h"

#include "scenario_lexer.h"
#include "state_query.h"

#include "app/application.h"
#include "app/settings_file.h"
#include "platform/controls.h"
#include "platform/image_file_loader.h"
#include "platform/list_controls.h"
#include "platform/local_file_system.h"
#include "platform/picture_controls.h"
#include "platform/text_encoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QRegularExpression>

namespace tavro::script {
namespace {

const QStringList SetupCommands = {"screen", "exedir", "configdir"};
const QStringList EventCommands = {"click",  "dblclick", "check",      "text",      "select",
                                   "folder", "drive",    "mousedown",  "mousemove", "mouseup",
                                   "drop",   "keydown",  "keypress",   "close",     "move",
                                   "resize", "tick",     "windowstate"};
const QStringList AnswerCommands = {"answer", "pick", "clipboard"};
const QStringList OutputCommands = {"dump",   "save-clipboard", "render",
                                    "expect", "expect-file",    "expect-encoding"};

void requireArguments(const QStringList& args, qsizetype least, qsizetype most,
                      const QString& usage)
{
    if (args.size() < least || args.size() > most)
        throw ScenarioError{QStringLiteral("usage: %1").arg(usage)};
}

template <class Handler, class... Args> void fire(const Handler& handler, Args... args)
{
    if (handler)
        handler(args...);
}

} // namespace

ScenarioRunner::ScenarioRunner(QTextStream& out, QString workingDirectory)
    : out_(out), workingDirectory_(std::move(workingDirectory)),
      files_(std::make_unique<LocalFileSystem>(workingDirectory_, workingDirectory_)),
      pictures_(std::make_unique<ImageFileLoader>())
{
    services_ = std::make_unique<Services>(Services{messages_, folderPicker_, clipboard_, timers_,
                                                    screen_, *files_, *pictures_, events_, modal_});
    app_ = std::make_unique<Application>(*services_);
    // The user's config folder is the scenario's to give (`configdir`): a run never
    // reads or writes the real user's settings.
    SettingsPlaces places = standardSettingsPlaces(QCoreApplication::applicationDirPath());
    places.userFile.clear();
    app_->setSettingsPlaces(places);
    modal_.runBlock = [this](Form& form) { return runModalBlock(form); };
}

ScenarioRunner::~ScenarioRunner()
{
    app_.reset();
}

Application& ScenarioRunner::app() const
{
    return *app_;
}

int ScenarioRunner::run(const QString& text, QString* error)
{
    const QStringList lines = text.split(u'\n');
    std::vector<ScenarioLine> block;
    QString blockForm;
    int blockStart = 0;
    int number = 0;
    try {
        for (const QString& raw : lines) {
            ++number;
            const QString trimmed = raw.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
                continue;
            QString lexError;
            const auto tokens = tokenize(trimmed, &lexError);
            if (!tokens)
                throw ScenarioError{lexError};
            ScenarioLine line{number, *tokens};
            const QString& command = line.tokens.first();
            if (!blockForm.isEmpty()) {
                if (command == u"end" && line.tokens.size() == 1) {
                    modalBlocks_[blockForm].push_back(block);
                    blockForm.clear();
                } else if (command == u"modal") {
                    throw ScenarioError{QStringLiteral("modal blocks do not nest")};
                } else {
                    block.push_back(line);
                }
                continue;
            }
            if (command == u"modal") {
                requireArguments(line.tokens.mid(1), 1, 1, QStringLiteral("modal FORM"));
                blockForm = line.tokens[1];
                if (!QRegularExpression(QStringLiteral("^Form[1-8]$")).match(blockForm).hasMatch())
                    throw ScenarioError{QStringLiteral("no window %1").arg(blockForm)};
                block.clear();
                blockStart = number;
                continue;
            }
            execute(line);
        }
        if (!blockForm.isEmpty()) {
            number = blockStart;
            throw ScenarioError{QStringLiteral("modal block without end")};
        }
    } catch (const ScenarioError& failure) {
        if (error)
            *error = QStringLiteral("line %1: %2")
                         .arg(currentLine_ ? currentLine_ : number)
                         .arg(failure.reason);
        out_.flush();
        return 1;
    }
    out_.flush();
    return 0;
}

void ScenarioRunner::execute(const ScenarioLine& line)
{
    const int outer = currentLine_;
    currentLine_ = line.number;
    const QString& command = line.tokens.first();
    const QStringList args = line.tokens.mid(1);
    try {
        if (SetupCommands.contains(command)) {
            runSetup(command, args);
        } else if (command == u"launch") {
            requireArguments(args, 0, 0, QStringLiteral("launch"));
            if (app().hasLaunched())
                throw ScenarioError{QStringLiteral("already launched")};
            app().launch();
        } else if (EventCommands.contains(command)) {
            if (!app().hasLaunched())
                throw ScenarioError{QStringLiteral("%1 before launch").arg(command)};
            runEvent(command, args);
        } else if (AnswerCommands.contains(command) || OutputCommands.contains(command)) {
            runOutput(command, args);
        } else if (command == u"end") {
            throw ScenarioError{QStringLiteral("end without modal")};
        } else {
            throw ScenarioError{QStringLiteral("unknown command \"%1\"").arg(command)};
        }
    } catch (const PlatformError& failure) {
        throw ScenarioError{QString::fromStdString(failure.what())};
    }
    // Lines of a modal block run inside the event that showed the form: what they
    // discard is freed only once that outer event is over.
    if (outer == 0)
        app().afterEvent();
    currentLine_ = outer;
}

void ScenarioRunner::runSetup(const QString& command, const QStringList& args)
{
    if (app().hasLaunched())
        throw ScenarioError{QStringLiteral("%1 must come before launch").arg(command)};
    if (command == u"screen") {
        requireArguments(args, 2, 4, QStringLiteral("screen W H [TX TY]"));
        if (args.size() == 3)
            throw ScenarioError{QStringLiteral("usage: screen W H [TX TY]")};
        ScreenGeometry geometry;
        geometry.widthPixels = integer(args[0]);
        geometry.heightPixels = integer(args[1]);
        if (args.size() == 4) {
            geometry.twipsPerPixelX = number(args[2]);
            geometry.twipsPerPixelY = number(args[3]);
        }
        if (geometry.widthPixels <= 0 || geometry.heightPixels <= 0 ||
            geometry.twipsPerPixelX <= 0 || geometry.twipsPerPixelY <= 0)
            throw ScenarioError{QStringLiteral("screen sizes must be positive")};
        screen_.setGeometry(geometry);
    } else if (command == u"configdir") {
        requireArguments(args, 1, 1, QStringLiteral("configdir DIR"));
        SettingsPlaces places = app().settingsPlaces();
        places.userFile = QDir(path(args[0])).filePath(QStringLiteral("tavro/") + SettingsFileName);
        app().setSettingsPlaces(places);
    } else {
        requireArguments(args, 1, 1, QStringLiteral("exedir DIR"));
        files_->setExecutableDirectory(path(args[0]));
    }
}

ScenarioRunner::Target ScenarioRunner::resolve(const QString& reference) const
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(Form\d+)(?:\.([A-Za-z_][A-Za-z0-9_]*)(?:\((\d+)\))?)?$)"));
    const auto match = pattern.match(reference);
    if (!match.hasMatch())
        throw ScenarioError{QStringLiteral("bad element reference \"%1\"").arg(reference)};
    Target target;
    target.form = app().loadedForm(match.captured(1));
    if (!target.form)
        throw ScenarioError{QStringLiteral("%1 is not loaded").arg(match.captured(1))};
    if (match.captured(2).isEmpty())
        return target;
    const int index = match.captured(3).isEmpty() ? -1 : match.captured(3).toInt();
    target.control = target.form->findControl(match.captured(2), index);
    if (!target.control)
        target.menu = target.form->findMenu(match.captured(2), index);
    if (!target.control && !target.menu)
        throw ScenarioError{QStringLiteral("no element %1").arg(reference)};
    return target;
}

template <class T> T& ScenarioRunner::resolveAs(const QString& reference, const char* kind) const
{
    const Target target = resolve(reference);
    if (auto* typed = dynamic_cast<T*>(target.control))
        return *typed;
    throw ScenarioError{QStringLiteral("%1 is not a %2").arg(reference, QString::fromLatin1(kind))};
}

void ScenarioRunner::runEvent(const QString& command, const QStringList& args)
{
    if (command == u"click" || command == u"dblclick") {
        requireArguments(args, 1, 1, command + QStringLiteral(" REF"));
        const Target target = resolve(args[0]);
        if (target.menu) {
            target.menu->userClick();
            return;
        }
        if (target.control) {
            Control* control = target.control;
            const QString reference = control->reference();
            control->userClick();
            if (command == u"dblclick") {
                // The click may have destroyed the element; look it up again.
                const Target again = resolve(reference);
                if (again.control)
                    again.control->userDblClick();
            }
            return;
        }
        const QString formName = target.form->name();
        fire(target.form->on.click);
        if (command == u"dblclick" && app().loadedForm(formName))
            fire(app().loadedForm(formName)->on.dblClick);
    } else if (command == u"check") {
        requireArguments(args, 2, 2, QStringLiteral("check REF V"));
        const int value = integer(args[1]);
        if (value != 0 && value != 1)
            throw ScenarioError{QStringLiteral("a check box value is 0 or 1")};
        resolveAs<CheckBox>(args[0], "check box").setValue(value);
    } else if (command == u"text") {
        requireArguments(args, 2, 2, QStringLiteral("text REF \"value\""));
        const Target target = resolve(args[0]);
        if (auto* box = dynamic_cast<TextBox*>(target.control))
            box->setText(args[1]);
        else if (auto* combo = dynamic_cast<ComboBox*>(target.control))
            combo->setText(args[1]);
        else
            throw ScenarioError{QStringLiteral("%1 takes no text").arg(args[0])};
    } else if (command == u"select") {
        requireArguments(args, 1, 100000, QStringLiteral("select REF i j ..."));
        QList<int> indexes;
        for (const QString& token : args.mid(1))
            indexes.append(integer(token));
        resolveAs<FileList>(args[0], "file list").setSelected(indexes);
    } else if (command == u"folder") {
        requireArguments(args, 2, 2, QStringLiteral("folder REF PATH"));
        resolveAs<FolderList>(args[0], "folder list").setPath(path(args[1]));
    } else if (command == u"drive") {
        requireArguments(args, 2, 2, QStringLiteral("drive REF NAME"));
        resolveAs<DriveList>(args[0], "drive list").setDrive(args[1]);
    } else if (command == u"mousedown" || command == u"mousemove" || command == u"mouseup") {
        requireArguments(args, 4, 4, command + QStringLiteral(" REF B X Y"));
        const Target target = resolve(args[0]);
        const int button = integer(args[1]);
        const double x = number(args[2]);
        const double y = number(args[3]);
        if (target.menu)
            throw ScenarioError{QStringLiteral("%1 takes no mouse events").arg(args[0])};
        ControlEvents* controlEvents = target.control ? &target.control->on : nullptr;
        if (command == u"mousedown")
            controlEvents ? fire(controlEvents->mouseDown, button, x, y)
                          : fire(target.form->on.mouseDown, button, x, y);
        else if (command == u"mousemove")
            controlEvents ? fire(controlEvents->mouseMove, button, x, y)
                          : fire(target.form->on.mouseMove, button, x, y);
        else
            controlEvents ? fire(controlEvents->mouseUp, button, x, y)
                          : fire(target.form->on.mouseUp, button, x, y);
    } else if (command == u"drop") {
        if (args.size() == 1 && args[0] == u"none") {
            app().endDrag();
            return;
        }
        requireArguments(args, 3, 3, QStringLiteral("drop REF X Y"));
        const Target target = resolve(args[0]);
        if (!app().dragSource())
            return;
        const double x = number(args[1]);
        const double y = number(args[2]);
        if (target.control)
            fire(target.control->on.dragDrop, x, y);
        else if (!target.menu)
            fire(target.form->on.dragDrop, x, y);
        app().endDrag();
    } else if (command == u"keydown") {
        requireArguments(args, 2, 2, QStringLiteral("keydown REF CODE"));
        const Target target = resolve(args[0]);
        const int code = integer(args[1]);
        const QString reference = target.control ? target.control->reference() : QString();
        if (!target.control || target.form->previewsKeys())
            target.form->userKeyDown(code);
        if (!reference.isEmpty() && app().loadedForm(target.form->name())) {
            const Target again = resolve(reference);
            if (again.control)
                fire(again.control->on.keyDown, code);
        }
    } else if (command == u"keypress") {
        requireArguments(args, 2, 2, QStringLiteral("keypress REF CODE"));
        const Target target = resolve(args[0]);
        const int code = integer(args[1]);
        if (!target.control)
            throw ScenarioError{QStringLiteral("%1 takes no typing").arg(args[0])};
        const QString reference = target.control->reference();
        fire(target.control->on.keyPress, code);
        // A printable character then goes into the text box that has the focus.
        const Target again = resolve(reference);
        if (auto* box = dynamic_cast<TextBox*>(again.control); box && code >= 32)
            box->setText(box->text() + QChar(code));
    } else if (command == u"close") {
        requireArguments(args, 1, 1, QStringLiteral("close REF"));
        const Target target = resolve(args[0]);
        if (target.control || target.menu)
            throw ScenarioError{QStringLiteral("%1 is not a window").arg(args[0])};
        target.form->userClose();
    } else if (command == u"move" || command == u"resize") {
        requireArguments(args, 3, 3, command + QStringLiteral(" REF A B"));
        const Target target = resolve(args[0]);
        if (target.control || target.menu)
            throw ScenarioError{QStringLiteral("%1 is not a window").arg(args[0])};
        if (command == u"move")
            target.form->userMove(number(args[1]), number(args[2]));
        else
            target.form->userResize(number(args[1]), number(args[2]));
    } else if (command == u"windowstate") {
        // The user minimises, maximises or restores a window (0 normal, 1 minimised,
        // 2 maximised).
        requireArguments(args, 2, 2, QStringLiteral("windowstate REF N"));
        const Target target = resolve(args[0]);
        const int state = integer(args[1]);
        if (target.control || target.menu || state < 0 || state > 2)
            throw ScenarioError{QStringLiteral("usage: windowstate FORM 0|1|2")};
        target.form->userSetWindowState(static_cast<WindowState>(state));
    } else if (command == u"tick") {
        requireArguments(args, 1, 1, QStringLiteral("tick REF"));
        resolveAs<TimerControl>(args[0], "timer").tick();
    }
}

void ScenarioRunner::runOutput(const QString& command, const QStringList& args)
{
    if (command == u"answer") {
        requireArguments(args, 1, 1, QStringLiteral("answer N"));
        messages_.queueAnswer(integer(args[0]));
    } else if (command == u"pick") {
        requireArguments(args, 1, 1, QStringLiteral("pick PATH"));
        folderPicker_.queuePick(args[0].isEmpty() ? QString() : path(args[0]));
    } else if (command == u"clipboard") {
        requireArguments(args, 1, 1, QStringLiteral("clipboard FILE|none"));
        if (args[0] == u"none") {
            clipboard_.clear();
            return;
        }
        QImageReader reader(path(args[0]));
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            throw ScenarioError{QStringLiteral("cannot read picture %1").arg(args[0])};
        clipboard_.setPicture(Picture::fromImage(image, QStringLiteral("clipboard")));
    } else if (command == u"dump") {
        requireArguments(args, 0, 1, QStringLiteral("dump [REF]"));
        const QJsonObject whole = state();
        QJsonValue value = whole;
        if (!args.isEmpty()) {
            resolve(args[0]);
            const auto found = lookup(whole, args[0]);
            if (!found)
                throw ScenarioError{QStringLiteral("no element %1").arg(args[0])};
            value = *found;
        }
        out_ << describe(value) << '\n';
        out_.flush();
    } else if (command == u"save-clipboard") {
        requireArguments(args, 1, 1, QStringLiteral("save-clipboard FILE"));
        const Picture picture = clipboard_.picture();
        if (picture.isNull())
            throw ScenarioError{QStringLiteral("the clipboard holds no picture")};
        if (!picture.fullImage().save(path(args[0]), "PNG"))
            throw ScenarioError{QStringLiteral("cannot write %1").arg(args[0])};
    } else if (command == u"render") {
        requireArguments(args, 2, 2, QStringLiteral("render FORM FILE"));
        const Target target = resolve(args[0]);
        if (target.control || target.menu)
            throw ScenarioError{QStringLiteral("%1 is not a window").arg(args[0])};
        if (!renderer_)
            throw ScenarioError{QStringLiteral("rendering is not available")};
        if (!renderer_(*target.form).save(path(args[1]), "PNG"))
            throw ScenarioError{QStringLiteral("cannot write %1").arg(args[1])};
    } else if (command == u"expect-file") {
        // A file's existence, or its text (UTF-8 when valid, else Shift_JIS).
        requireArguments(args, 2, 2, QStringLiteral("expect-file FILE \"text\"|exists|absent"));
        QFile file(path(args[0]));
        const bool exists = file.exists();
        if (args[1] == u"exists" || args[1] == u"absent") {
            if (exists != (args[1] == u"exists"))
                throw ScenarioError{QStringLiteral("expected %1 to be %2").arg(args[0], args[1])};
            return;
        }
        if (!file.open(QIODevice::ReadOnly))
            throw ScenarioError{QStringLiteral("cannot read %1").arg(args[0])};
        const auto decoded = decodeText(file.readAll());
        const QString text = decoded ? decoded->text : QString();
        if (text != args[1])
            throw ScenarioError{QStringLiteral("expected %1 to hold %2, found %3")
                                    .arg(args[0], describe(args[1]), describe(text))};
    } else if (command == u"expect-encoding") {
        requireArguments(args, 2, 2, QStringLiteral("expect-encoding FILE utf-8|shift_jis"));
        QFile file(path(args[0]));
        if (!file.open(QIODevice::ReadOnly))
            throw ScenarioError{QStringLiteral("cannot read %1").arg(args[0])};
        const auto decoded = decodeText(file.readAll());
        const QString found = !decoded ? QStringLiteral("neither")
                              : decoded->encoding == TextEncoding::Utf8
                                  ? QStringLiteral("utf-8")
                                  : QStringLiteral("shift_jis");
        if (found != args[1])
            throw ScenarioError{
                QStringLiteral("expected %1 in %2, found %3").arg(args[0], args[1], found)};
    } else if (command == u"expect") {
        requireArguments(args, 2, 2, QStringLiteral("expect PATH VALUE"));
        // `$HERE` is the scenario's folder, so that full paths can be expected.
        const QString expected =
            QString(args[1]).replace(QStringLiteral("$HERE"), workingDirectory_);
        const auto actual = lookup(state(), args[0]);
        if (expected == u"absent") {
            if (actual)
                throw ScenarioError{QStringLiteral("expected %1 to be absent, found %2")
                                        .arg(args[0], describe(*actual))};
            return;
        }
        if (!actual)
            throw ScenarioError{
                QStringLiteral("expected %1 = %2, found nothing").arg(args[0], expected)};
        if (!matches(*actual, expected))
            throw ScenarioError{QStringLiteral("expected %1 = %2, found %3")
                                    .arg(args[0], expected, describe(*actual))};
    }
}

bool ScenarioRunner::runModalBlock(Form& form)
{
    auto queued = modalBlocks_.find(form.name());
    if (queued == modalBlocks_.end() || queued->second.empty())
        return false;
    const std::vector<ScenarioLine> block = queued->second.front();
    queued->second.erase(queued->second.begin());
    const QString name = form.name();
    for (const ScenarioLine& line : block) {
        Form* shown = app().loadedForm(name);
        if (!shown || !shown->isVisible())
            break; // the modal showing has ended
        execute(line);
    }
    return true;
}

QJsonObject ScenarioRunner::state() const
{
    QJsonObject state = app().dump();
    state[QStringLiteral("messages")] = messages_.log();
    QJsonObject clipboard;
    clipboard[QStringLiteral("Picture")] = pictureJson(clipboard_.current());
    state[QStringLiteral("clipboard")] = clipboard;
    return state;
}

QString ScenarioRunner::path(const QString& argument) const
{
    return QDir::cleanPath(QDir(workingDirectory_).absoluteFilePath(argument));
}

double ScenarioRunner::number(const QString& token) const
{
    const auto value = parseNumber(token);
    if (!value)
        throw ScenarioError{QStringLiteral("\"%1\" is not a number").arg(token)};
    return *value;
}

int ScenarioRunner::integer(const QString& token) const
{
    bool ok = false;
    const int value = token.toInt(&ok);
    if (!ok)
        throw ScenarioError{QStringLiteral("\"%1\" is not a whole number").arg(token)};
    return value;
}

} // namespace tavro::script
