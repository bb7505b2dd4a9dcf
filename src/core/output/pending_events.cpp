/*
 * Pumps pending events twice, returning false at once when the program has ended or isLoaded(2)
 * fails.
 */
#include "pending_events.h"

#include "app/application.h"

namespace tavro {

bool letPendingEventsRun(Application& app)
{
    for (int i = 0; i < 2; ++i) {
        app.services().events.processPendingEvents();
        if (app.hasEnded() || !app.isLoaded(2))
            return false;
    }
    return true;
}

} // namespace tavro
