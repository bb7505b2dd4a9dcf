#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavro::script {

class ScenarioRunner;

// When a command may come: before `launch`, after it, or at any time.
enum class Stage
{
    BeforeLaunch, // setting up
    AfterLaunch,  // user events
    Any,          // scripted answers, output and checks
};

// One command of the scenario format: its name, the arguments it takes (for the usage
// message and the count check) and what it does.
struct ScenarioCommand
{
    QString name;
    QString arguments; // as the usage message shows them
    qsizetype least = 0;
    qsizetype most = 0;
    Stage stage = Stage::Any;
    std::function<void(ScenarioRunner&, const QStringList& args)> run;
};

// The commands of `tables` by name. Throws ScenarioError naming a command that two
// entries share: the driver does not start with one of them hiding the other.
QHash<QString, ScenarioCommand> indexCommands(std::vector<std::vector<ScenarioCommand>> tables);

} // namespace tavro::script
