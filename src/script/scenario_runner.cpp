/*
 * Drives the application headlessly from scenario text: run tokenizes each line, queues the lines
 * of modal and during-events blocks, and hands every other line to execute, which checks the
 * command's launch stage and argument count and runs it as one application event. Queued blocks
 * run later, when a form is shown modal or the program asks for pending events, and they go
 * through the same execute, so their lines nest inside the event that let them run. A restart
 * asked for by a command waits until that line's event is over.
 */
#include "scenario_runner.h"

#include "file_rewriter.h"
#include "scenario_lexer.h"
#include "state_query.h"

#include "app/program.h"
#include "base/errors.h"
#include "forms/menu.h"
#include "forms/picture_controls.h"
#include "session/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QRegularExpression>

namespace tavro::script {

ScenarioRunner::ScenarioRunner(QTextStream& out, QString workingDirectory)
    : out_(out), workingDirectory_(std::move(workingDirectory)),
      commands_(indexCommands({setupAndEventCommands(), answerAndCheckCommands()})),
      services_(workingDirectory_), bundle_(servicesOf(services_))
{
    // The user's config folder is the scenario's to give (`configdir`): a run never
    // reads or writes the real user's settings.
    SettingsPlaces places = standardSettingsPlaces(QCoreApplication::applicationDirPath());
    places.userFile.clear();
    // Without a GUI application the ratio keeps its default of 1.
    if (const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        devicePixelRatio_ = gui->devicePixelRatio();
    makeApplication(places, QString());
    // These hooks tie the services back to this runner: a modal showing runs the form's queued
    // block, and a pending-event pass runs background work and the next during-events block.
    services_.modal.runBlock = [this](Form& form) { return runModalBlock(form); };
    services_.events.onPending = [this] { processPendingEvents(); };
}

void ScenarioRunner::makeApplication(const SettingsPlaces& places, const QString& autoSaveFolder)
{
    // The old program is destroyed before the new one is built, so the two never exist at once
    // over the shared services.
    app_.reset();
    app_ = std::make_unique<Program>(bundle_);
    app_->setSettingsPlaces(places);
    app_->setAutoSaveFolder(autoSaveFolder);
    app_->setDevicePixelRatio(devicePixelRatio_);
    // A step that fails fails the line whose event ran it.
    app_->setFailureListener([](const std::exception& failure) {
        // A platform error fails the scenario with its own message; any other exception is
        // rethrown as it is.
        if (dynamic_cast<const PlatformError*>(&failure))
            throw ScenarioError{QString::fromStdString(failure.what())};
        throw;
    });
}

void ScenarioRunner::restart()
{
    // As when the process is killed: no window's close event runs.
    const SettingsPlaces places = app_->settingsPlaces();
    const QString autoSaveFolder = app_->autoSaveFolder();
    // The folder is reset as it would be for a freshly started process.
    services_.files.setCurrentDirectory(workingDirectory_);
    makeApplication(places, autoSaveFolder);
    app_->runEvent([this] { launch(); });
}

void ScenarioRunner::launch()
{
    app_->launch(Application::LaunchOrder::FirstFrameFirst);
    app_->finishStartUp();
}

ScenarioRunner::~ScenarioRunner()
{
    // These resets fix the order of teardown: the rewriter, then the program, both before the
    // services and bundle they were built over.
    rewriter_.reset();
    app_.reset();
}

Application& ScenarioRunner::app() const
{
    return *app_;
}

int ScenarioRunner::run(const QString& text, QString* error)
{
    // Splitting on line feed leaves any carriage return on each line; trimmed() below removes it.
    const QStringList lines = text.split(u'\n');
    // The block being read: lines queued for a modal showing or a pending-event point.
    std::optional<Block> block;
    QString blockKind;
    QString blockForm;
    // The 1-based line number, counting blank and comment lines; it reports failures that happen
    // outside execute, such as a lexing or block error.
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
            // A trimmed, non-empty line always yields at least one token; a leading "" gives an
            // empty one.
            const QString& name = line.tokens.first();
            const bool opensBlock = name == u"modal" || name == u"during-events";
            if (block) {
                // Only a bare end closes the block; end with arguments is queued like any other
                // line.
                if (name == u"end" && line.tokens.size() == 1) {
                    // Modal blocks queue per form name, to wait for that form's showing;
                    // during-events blocks share one queue in order.
                    if (blockKind == u"modal")
                        modalBlocks_[blockForm].push_back(std::move(*block));
                    else
                        pendingEventBlocks_.push_back(std::move(*block));
                    block.reset();
                } else if (opensBlock) {
                    throw ScenarioError{QStringLiteral("%1 blocks do not nest").arg(blockKind)};
                } else {
                    block->lines.push_back(line);
                }
                continue;
            }
            if (name == u"modal") {
                if (line.tokens.size() != 2)
                    throw ScenarioError{QStringLiteral("usage: modal FORM")};
                blockForm = line.tokens[1];
                // The form must be Form1 to FormCount, with no leading zero and at most two
                // digits: Form07 and Form100 are rejected.
                const auto number =
                    QRegularExpression(QStringLiteral("^Form([1-9][0-9]?)$")).match(blockForm);
                if (!number.hasMatch() || number.captured(1).toInt() > Application::FormCount)
                    throw ScenarioError{QStringLiteral("no window %1").arg(blockForm)};
            } else if (name == u"during-events" && line.tokens.size() != 1) {
                throw ScenarioError{QStringLiteral("usage: during-events")};
            }
            if (opensBlock) {
                blockKind = name;
                // The block keeps its opening line, for the report when its end is missing.
                block = Block{number, {}};
                continue;
            }
            execute(line);
        }
        if (block) {
            // An unclosed block is reported at its opening line.
            number = block->line;
            throw ScenarioError{QStringLiteral("%1 block without end").arg(blockKind)};
        }
        // Blocks left when the program has ended had no pending events left to wait for.
        if (!pendingEventBlocks_.empty() && !app().hasEnded()) {
            number = pendingEventBlocks_.front().line;
            throw ScenarioError{QStringLiteral("no pending events ran this during-events block")};
        }
    } catch (const ScenarioError& failure) {
        // A failure inside execute leaves currentLine_ set, possibly to a nested block line, and
        // that line is reported instead of the last line read.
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

const ScenarioRunner::Command& ScenarioRunner::command(const QString& name) const
{
    const auto found = commands_.find(name);
    if (found != commands_.end())
        return *found;
    // end reaches here only outside a block, so it gets its own message.
    if (name == u"end")
        throw ScenarioError{QStringLiteral("end without modal or during-events")};
    throw ScenarioError{QStringLiteral("unknown command \"%1\"").arg(name)};
}

void ScenarioRunner::execute(const ScenarioLine& line)
{
    // outer is the line whose event is running, 0 at top level, so a block line run from inside an
    // event knows its host.
    const int outer = currentLine_;
    currentLine_ = line.number;
    const Command& command = this->command(line.tokens.first());
    const QStringList args = line.tokens.mid(1);
    if (command.stage == Stage::BeforeLaunch && app().hasLaunched())
        throw ScenarioError{QStringLiteral("%1 must come before launch").arg(command.name)};
    if (command.stage == Stage::AfterLaunch && !app().hasLaunched())
        throw ScenarioError{QStringLiteral("%1 before launch").arg(command.name)};
    // A command with no arguments text prints just "usage: NAME", as trimmed() drops the trailing
    // blank.
    if (args.size() < command.least || args.size() > command.most)
        throw ScenarioError{
            QStringLiteral("usage: %1 %2").arg(command.name, command.arguments).trimmed()};
    // Each line is one user event. Lines of a block run inside the event that let them
    // run: what they ask of the background settles, and what they discard is freed, once
    // that outer line is over.
    const bool wasNested = lineIsNested_;
    // A line counts as nested only when it runs inside another line's event.
    lineIsNested_ = outer != 0;
    app().runEvent([&] {
        command.run(*this, args);
        // Only a top-level line drains background work at its end; nested lines leave that to
        // their host line.
        if (outer == 0)
            services_.background.runPending();
    });
    // These are restored only when the line completes; on a throw they stay set for run's report.
    currentLine_ = outer;
    lineIsNested_ = wasNested;
    // The old program's event is over before it goes.
    if (restartPending_) {
        restartPending_ = false;
        restart();
    }
}

void ScenarioRunner::runBlock(const Block& block, const std::function<bool()>& goesOn)
{
    for (const ScenarioLine& line : block.lines) {
        // goesOn is checked before each line, so once it fails the block's remaining lines are
        // discarded.
        if (!goesOn())
            break;
        execute(line);
    }
}

bool ScenarioRunner::runModalBlock(Form& form)
{
    auto queued = modalBlocks_.find(form.name());
    // With no block queued this returns false, and the modal host turns that into a scenario
    // failure.
    if (queued == modalBlocks_.end() || queued->second.empty())
        return false;
    // The block leaves the queue before it runs, so a line in it that shows the same form modal
    // again takes the next queued block.
    const Block block = std::move(queued->second.front());
    queued->second.pop_front();
    // The name is kept by value and the form looked up afresh before each line, since a line may
    // unload it.
    const QString name = form.name();
    runBlock(block, [&] {
        // The modal showing has ended once the form is hidden or gone.
        const Form* shown = app().loadedForm(name);
        return shown && shown->isVisible();
    });
    return true;
}

void ScenarioRunner::processPendingEvents()
{
    // Background work runs first, then at most one during-events block per pass, in queue order,
    // with all of its lines.
    services_.background.runPending();
    if (pendingEventBlocks_.empty())
        return;
    const Block block = std::move(pendingEventBlocks_.front());
    pendingEventBlocks_.pop_front();
    runBlock(block, [] { return true; });
}

ScenarioRunner::Target ScenarioRunner::resolve(const QString& reference) const
{
    // Matches Form2, Form2.Text1 or Form2.Text1(3); it is built once and shared by every call.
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
    // -1 stands for no index given.
    const int index = match.captured(3).isEmpty() ? -1 : match.captured(3).toInt();
    target.control = target.form->findControl(match.captured(2), index);
    // A control of that name wins over a menu of the same name.
    if (!target.control)
        target.menu = target.form->findMenu(match.captured(2), index);
    if (!target.control && !target.menu)
        throw ScenarioError{QStringLiteral("no element %1").arg(reference)};
    return target;
}

ElementHandle ScenarioRunner::handle(const Target& target) const
{
    // The most specific element wins: a menu, then a control, then the form itself.
    if (target.menu)
        return ElementHandle::of(*target.menu);
    return target.control ? ElementHandle::of(*target.control) : ElementHandle::of(*target.form);
}

QJsonObject ScenarioRunner::state() const
{
    // The program's own dump is extended with the scripted services' logs, the clipboard picture
    // and the picture store's held renditions.
    QJsonObject state = app().dump();
    state[QStringLiteral("messages")] = services_.messages.log();
    state[QStringLiteral("fileDialogs")] = services_.fileDialogs.log();
    state[QStringLiteral("printing")] = services_.printing.log();
    QJsonObject clipboard;
    clipboard[QStringLiteral("Picture")] = pictureJson(services_.clipboard.current());
    state[QStringLiteral("clipboard")] = clipboard;
    QJsonArray renditions;
    for (const PictureStore::Held& held : app_->pictureStore().held()) {
        QJsonObject rendition;
        rendition[QStringLiteral("Source")] = held.source;
        rendition[QStringLiteral("Width")] = held.size.width();
        rendition[QStringLiteral("Height")] = held.size.height();
        renditions.append(rendition);
    }
    state[QStringLiteral("renditions")] = renditions;
    return state;
}

QString ScenarioRunner::path(const QString& argument) const
{
    // A relative argument is resolved against the scenario's folder, not the process's current
    // one, and cleanPath removes . and .. parts; an absolute argument stays as given.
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
    // Base-10 parse: "3.5", an empty token or a value beyond int's range all fail.
    const int value = token.toInt(&ok);
    if (!ok)
        throw ScenarioError{QStringLiteral("\"%1\" is not a whole number").arg(token)};
    return value;
}

} // namespace tavro::script
