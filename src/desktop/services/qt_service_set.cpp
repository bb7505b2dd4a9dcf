/*
 * Holds the desktop services. connectTo makes each dialog, event pump and progress hook sync the
 * views first, runs modal forms in the views' nested loop, and delivers timer ticks and background
 * finishes through the views.
 */
#include "qt_service_set.h"

#include "views/view_manager.h"

namespace tavro::desktop {

QtServiceSet::QtServiceSet(const QString& workingDirectory, const QString& executableDirectory)
    : files(workingDirectory, executableDirectory)
{
}

QtServiceSet::~QtServiceSet()
{
    // Work still running may reach the loader and post to the services.
    workers.waitForDone();
}

void QtServiceSet::connectTo(ViewManager& views)
{
    // Every hook captures views by reference, so the ViewManager must outlive any call to them.
    messages.beforeShowing = [&views] { views.syncNow(); };
    folderPicker.beforeShowing = [&views] { views.syncNow(); };
    fileDialogs.beforeShowing = [&views] { views.syncNow(); };
    printing.beforeShowing = [&views] { views.syncNow(); };
    events.beforeProcessing = [&views] { views.syncNow(); };
    progress.beforeRunning = [&views] { views.syncNow(); };
    modal.runLoop = [&views](Form& form) { views.runModal(form); };
    timers.deliver = [&views](const std::function<void()>& tick) { views.deliver(tick); };
    background.deliver = [&views](const std::function<void()>& finished) {
        views.deliver(finished);
    };
}

} // namespace tavro::desktop
