#pragma once

#include "services/qt_background_work.h"
#include "services/qt_clipboard.h"
#include "services/qt_dialogs.h"
#include "services/qt_event_loop.h"
#include "services/qt_printing.h"
#include "services/qt_progress.h"
#include "services/qt_screen.h"
#include "services/qt_timers.h"

#include "codecs/image_file_loader.h"
#include "services/local_file_system.h"
#include "services/worker_pool.h"

namespace tavro::desktop {

class ViewManager;

// The desktop program's platform services (`servicesOf` bundles them). Members are
// public so that a test or a benchmark can answer its message boxes itself.
struct QtServiceSet
{
    QtServiceSet(const QString& workingDirectory, const QString& executableDirectory);
    ~QtServiceSet();

    // Dialogs, pending events, modal showing and timer ticks go through the views.
    void connectTo(ViewManager& views);

    QtMessageBoxes messages;
    QtFolderPicker folderPicker;
    QtFileDialogs fileDialogs;
    QtPrinting printing;
    QtClipboard clipboard;
    QtTimers timers;
    QtScreen screen;
    LocalFileSystem files;
    WorkerPool workers;
    ImageFileLoader pictures{files, workers, HeifHelperOptions::besideProgram()};
    QtEventPump events;
    QtModalHost modal;
    QtProgress progress;
    QtBackgroundWork background{workers};
};

} // namespace tavro::desktop
