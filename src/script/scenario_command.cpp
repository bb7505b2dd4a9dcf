/*
 * Merges the driver's command tables into one index by name, throwing ScenarioError when a name
 * repeats within or across tables.
 */
#include "scenario_command.h"

#include "scripted_services.h"

namespace tavro::script {

QHash<QString, ScenarioCommand> indexCommands(std::vector<std::vector<ScenarioCommand>> tables)
{
    QHash<QString, ScenarioCommand> index;
    for (auto& table : tables) {
        for (ScenarioCommand& command : table) {
            if (index.contains(command.name))
                throw ScenarioError{
                    QStringLiteral("driver command \"%1\" is defined twice").arg(command.name)};
            // The name is copied first because the command is moved into the index.
            const QString name = command.name;
            index.insert(name, std::move(command));
        }
    }
    return index;
}

} // namespace tavro::script
