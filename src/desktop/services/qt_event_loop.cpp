/*
 * Passes the event-pump and modal-host calls on to their hooks; runModal does nothing while
 * runLoop is unset.
 */
#include "qt_event_loop.h"

#include <QCoreApplication>

namespace tavro::desktop {

void QtEventPump::processPendingEvents()
{
    if (beforeProcessing)
        beforeProcessing();
    QCoreApplication::processEvents();
}

void QtModalHost::runModal(Form& form)
{
    if (runLoop)
        runLoop(form);
}

} // namespace tavro::desktop
