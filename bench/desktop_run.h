#pragma once

// The desktop program as the benchmarks drive it: its Qt services, worker threads and
// window views on whatever screen QT_QPA_PLATFORM gives, launched on `folder`, with
// message boxes answered by script.

#include "services/qt_service_set.h"
#include "views/view_manager.h"

#include "app/program.h"
#include "scripted_services.h"
#include "session/windows/main_window.h"

#include <QApplication>

namespace tavro {

// The application of a desktop benchmark: its windows come and go without ending it, in
// one style on every machine.
class DesktopApplication : public QApplication
{
public:
    DesktopApplication(int& argc, char** argv) : QApplication(argc, argv)
    {
        setQuitOnLastWindowClosed(false);
        setStyle(QStringLiteral("Fusion"));
    }
};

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

    // Selects every file of the main window's list and places them, as a click on the
    // button does; returns once their tiles are on the sheet.
    void placeEveryFile()
    {
        MainWindow& main = app.mainWindow();
        const int files = static_cast<int>(main.File1.items().size());
        const int placed = main.maxid + files;
        QList<int> all;
        for (int i = 0; i < files; ++i)
            all.append(i);
        main.File1.setSelected(all);
        app.gestures().click(ElementHandle::of(main.Command7));
        settle();
        runUntil([&] { return main.maxid >= placed; });
    }
};

} // namespace tavro
