#pragma once

#include "scripted_services.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavro {
class Application;
class Control;
class Form;
class ImageFileLoader;
class LocalFileSystem;
class MenuItem;
} // namespace tavro

namespace tavro::script {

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
    ScenarioRunner(QTextStream& out, QString workingDirectory);
    ~ScenarioRunner();

    // Draws a form as the desktop program shows it (for `render`).
    using FormRenderer = std::function<QImage(Form& form)>;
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

    void execute(const ScenarioLine& line);
    void runSetup(const QString& command, const QStringList& args);
    void runEvent(const QString& command, const QStringList& args);
    void runOutput(const QString& command, const QStringList& args);
    bool runModalBlock(Form& form);

    Target resolve(const QString& reference) const;
    template <class T> T& resolveAs(const QString& reference, const char* kind) const;
    QString path(const QString& argument) const;
    double number(const QString& token) const;
    int integer(const QString& token) const;
    Application& app() const;

    QJsonObject state() const;

    QTextStream& out_;
    int currentLine_ = 0;
    QString workingDirectory_;
    FormRenderer renderer_;

    ScriptedMessageBoxes messages_;
    ScriptedFolderPicker folderPicker_;
    ScriptedClipboard clipboard_;
    ScriptedTimers timers_;
    ScriptedScreen screen_;
    ScriptedEventPump events_;
    ScriptedModalHost modal_;
    ScriptedProgress progress_;
    std::unique_ptr<LocalFileSystem> files_;
    std::unique_ptr<ImageFileLoader> pictures_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Application> app_;

    std::map<QString, std::vector<std::vector<ScenarioLine>>> modalBlocks_;
};

} // namespace tavro::script
