#pragma once

// The desktop program's pieces for view tests: Qt services (with scripted message
// boxes), the application and its window views, launched in a folder of its own.

#include "launch_on_screen.h"
#include "services/qt_service_set.h"
#include "views/control_view.h"
#include "views/form_client_area.h"
#include "views/form_view.h"
#include "views/menu_bar_view.h"
#include "views/view_manager.h"

#include "app/program.h"
#include "scripted_services.h"
#include "session/windows/main_window.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::desktop {

// What `widget` last painted, read from its window's backing store: nothing is asked to
// paint, so a widget that did not ask for a repaint still shows its old pixels here.
inline QImage painted(QWidget* widget)
{
    QWidget* window = widget->window();
    QBackingStore* store = window->backingStore();
    const auto* pixels = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!pixels)
        return QImage();
    return pixels->copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

struct RunningProgram
{
    QTemporaryDir folder;
    script::ScriptedMessageBoxes messages;
    std::unique_ptr<QtServiceSet> platform;
    std::unique_ptr<Services> services;
    std::unique_ptr<Program> app;
    std::unique_ptr<ViewManager> views;

    // How the program starts: as a whole before the test goes on, or as the desktop
    // program does, the lists' reads left for the turn after the first paint.
    enum class Launch
    {
        Whole,
        OnScreen
    };

    // `pictures`: sample pictures put in the working folder before start-up.
    explicit RunningProgram(const QStringList& pictures = {}, Launch launch = Launch::Whole)
    {
        const QStringList copied = QStringList(pictures) << QStringLiteral("tavro01.INI");
        for (const QString& name : copied)
            QFile::copy(QStringLiteral(TAVRO_SAMPLES "/") + name, folder.filePath(name));
        platform = std::make_unique<QtServiceSet>(folder.path(), folder.path());
        services = std::make_unique<Services>(servicesOf(*platform, messages));
        app = std::make_unique<Program>(*services);
        views = std::make_unique<ViewManager>(*app);
        platform->connectTo(*views);
        if (launch == Launch::OnScreen) {
            launchOnScreen(*app, *views);
            return;
        }
        app->launch();
        settle();
    }
    ~RunningProgram()
    {
        views.reset();
        app.reset();
        // Views dropped on the way are deleted later; let them go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Lets the coalesced redraw run, as the event loop does after a user event.
    void settle() const
    {
        QCoreApplication::processEvents();
        views->syncNow();
    }

    FormView* view(const char* form) const { return views->viewOf(QString::fromLatin1(form)); }

    ControlView* controlView(const char* form, const char* name, int index = -1) const
    {
        FormView* window = view(form);
        return window ? window->clientArea()->controlViewOf(QString::fromLatin1(name), index)
                      : nullptr;
    }
    QWidget* widget(const char* form, const char* name, int index = -1) const
    {
        ControlView* control = controlView(form, name, index);
        return control ? control->widget() : nullptr;
    }

    MenuItem& menu(const char* name, int index = -1) const
    {
        return *app->mainWindow().findMenu(QString::fromLatin1(name), index);
    }
    QAction* action(const char* name, int index = -1) const
    {
        return view("Form1")->menus()->actionOf(menu(name, index));
    }

    // A key as the user presses it: to the focus widget of the window.
    void pressKey(FormView* window, Qt::Key key) const
    {
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, key);
        settle();
    }
};

} // namespace tavro::desktop
