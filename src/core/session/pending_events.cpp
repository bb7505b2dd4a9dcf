/*
 * Gives the event loop two turns and reports whether the program and the given window survived
 * them.
 */
#include "pending_events.h"

#include "session/application.h"

namespace tavro {

bool letEventsRunTwice(Application& app, int formNumber)
{
    for (int i = 0; i < 2; ++i) {
        app.services().events.processPendingEvents();
        // The check runs after each turn, so a window closed in the first turn prevents the
        // second.
        if (app.hasEnded() || !app.isLoaded(formNumber))
            return false;
    }
    return true;
}

} // namespace tavro
