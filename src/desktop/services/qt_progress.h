#pragma once

#include "services/services.h"

#include <functional>

namespace tavro::desktop {

// Runs a slow step on a thread of its own while the windows keep repainting; after half
// a second a progress dialog says what is going on. User input waits until the step is
// done, so no command can start in the middle of it.
class QtProgress : public ProgressService
{
public:
    void run(const QString& text, const std::function<void()>& work) override;

    // Runs first, so that the windows show the state reached so far.
    std::function<void()> beforeRunning;
    // How long a step runs before the dialog shows.
    int dialogDelayMs = 500;
};

} // namespace tavro::desktop
