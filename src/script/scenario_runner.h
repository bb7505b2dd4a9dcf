#pragma once

#include "scenario_command.h"
#include "scripted_services.h"

#include "session/settings_places.h"

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavro {
class Application;
class Control;
class Form;
class GestureComposer;
class MenuItem;
class PointerSpace;
struct ElementHandle;
} // namespace tavro

namespace tavro::script {

class FileRewriter;

struct ScenarioLine
{
    int number = 0;
    QStringList tokens;
};

// The headless driver: runs the application with scripted services and feeds it the
// user events of a scenario, one command a line.
class ScenarioRunner
{
public:
    // Throws ScenarioError when the driver's own command tables name a command twice.
    ScenarioRunner(QTextStream& out, QString workingDirectory);
    ~ScenarioRunner();

    // Draws a form as the desktop program shows it on a screen of that scaling (for
    // `render`).
    using FormRenderer = std::function<QImage(Form& form, double devicePixelRatio)>;
    void setRenderer(FormRenderer renderer) { renderer_ = std::move(renderer); }

    // Runs the scenario text. Returns the exit status; on failure `error` holds
    // "line N: reason".
    int run(const QString& text, QString* error);

    // The running program, for a benchmark that times one step of a command on its own.
    Application& application() const { return *app_; }

private:
    struct Target
    {
        Form* form = nullptr;
        Control* control = nullptr;
        MenuItem* menu = nullptr;
    };

    using Command = ScenarioCommand;
    static std::vector<Command> setupAndEventCommands();
    static std::vector<Command> answerAndCheckCommands();
    const Command& command(const QString& name) const;

    // A block of lines queued for later: a modal showing or a pending-event point.
    struct Block
    {
        int line = 0;
        std::vector<ScenarioLine> lines;
    };
    void execute(const ScenarioLine& line);
    bool runModalBlock(Form& form);
    void processPendingEvents();
    void runBlock(const Block& block, const std::function<bool()>& goesOn);

    // What the user points at, for the gesture component.
    Target resolve(const QString& reference) const;
    template <class T> T& resolveAs(const QString& reference, const char* kind) const;
    ElementHandle handle(const Target& target) const;
    QString path(const QString& argument) const;
    double number(const QString& token) const;
    int integer(const QString& token) const;
    Application& app() const;
    // Starts the program as the desktop program does, the steps it leaves for after the
    // window's first frame run at once: the scenario's next line sees start-up whole.
    void launch();
    // The program made afresh over the same services (the scenario's folders, answers,
    // clipboard and message log go on), as a new run of it would be.
    void makeApplication(const SettingsPlaces& places, const QString& autoSaveFolder);
    void restart();
    // The screen's scaling, which a restart keeps: Qt's (`QT_SCALE_FACTOR`) until the
    // scenario gives one.
    double devicePixelRatio_ = 1;
    bool restartPending_ = false;
    bool lineIsNested_ = false;
    bool currentLineIsNested() const { return lineIsNested_; }

    // A mouse press, move or release: REF B X Y, the point in REF's own coordinates.
    using PointerGesture = void (*)(GestureComposer& gestures, const PointerSpace& space,
                                    QPointF point, int button);
    void pointerCommand(const QStringList& args, PointerGesture gesture);
    // The drag in progress ends: on REF at X Y, or outside every window ("none").
    void dropCommand(const QStringList& args);
    void render(const QStringList& args);
    void expect(const QStringList& args);
    void expectFile(const QStringList& args);

    QJsonObject state() const;
    // The whole state, or one element's (REF as `dump` takes it).
    QJsonValue stateOf(const QString& reference);

    QTextStream& out_;
    int currentLine_ = 0;
    QString workingDirectory_;
    FormRenderer renderer_;
    QHash<QString, Command> commands_;

    ScriptedServiceSet services_;
    Services bundle_;
    std::unique_ptr<Application> app_;

    std::map<QString, std::deque<Block>> modalBlocks_;
    std::deque<Block> pendingEventBlocks_;
    std::unique_ptr<FileRewriter> rewriter_;
};

template <class T> T& ScenarioRunner::resolveAs(const QString& reference, const char* kind) const
{
    const Target target = resolve(reference);
    if (auto* typed = dynamic_cast<T*>(target.control))
        return *typed;
    throw ScenarioError{QStringLiteral("%1 is not a %2").arg(reference, QString::fromLatin1(kind))};
}

} // namespace tavro::script
