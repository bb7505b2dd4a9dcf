#pragma once

#include "services/services.h"

#include <functional>

namespace tavro::desktop {

// Lets pending events run in the middle of a long command.
class QtEventPump : public EventPump
{
public:
    void processPendingEvents() override;

    // Runs first, so that the windows show the state reached so far.
    std::function<void()> beforeProcessing;
};

// Shows a form modal: the views run a nested event loop until it is hidden or gone.
class QtModalHost : public ModalHost
{
public:
    void runModal(Form& form) override;

    std::function<void(Form&)> runLoop;
};

} // namespace tavro::desktop
