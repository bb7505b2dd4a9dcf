#pragma once

// The desktop program as the benchmarks drive it: its Qt services, worker threads and
// window views on whatever screen QT_QPA_PLATFORM gives, launched on `folder`, with
// message boxes answered by script.

#include "services/qt_service_set.h"
#include "views/view_manager.h"

#include "app/program.h"
#include "scripted_services.h"

#include <QCoreApplication>

namespace tavro {

struct DesktopRun
{
    script::ScriptedMessageBoxes messages;
    desktop::QtServiceSet platform;
    Services services;
    Program app;
    desktop::ViewManager views;

    explicit DesktopRun(const QString& folder)
        : platform(folder, folder), services(servicesOf(platform, messages)), app(services),
          views(app)
    {
        platform.connectTo(views);
        app.launch();
        app.afterEvent();
        settle();
    }

    void settle()
    {
        QCoreApplication::processEvents();
        views.syncNow();
    }

    // Runs events until `done`, waiting for them in between.
    template <class Done> void runUntil(Done done)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

} // namespace tavro
