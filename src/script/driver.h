#pragma once

#include "scenario_runner.h"

#include <QString>

namespace tavro::script {

// `tavro --run FILE`: runs a scenario (FILE may be "-" for standard input) and
// returns the process's exit status.
int runScenarioFile(const QString& file, const ScenarioRunner::FormRenderer& renderer);

} // namespace tavro::script
