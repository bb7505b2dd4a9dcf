#include "launch_on_screen.h"

#include "views/form_view.h"
#include "views/view_manager.h"

#include "session/application.h"
#include "session/windows/main_window.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tavro::desktop {
namespace {

// Runs a step once, in the event-loop turn after the window first paints; nothing if the
// window goes before it paints (the next event runs the start-up steps then).
class FirstPaintWatch final : public QObject
{
public:
    FirstPaintWatch(QWidget& window, std::function<void()> step)
        : QObject(&window), step_(std::move(step))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            watched->removeEventFilter(this);
            // After the paint: the frame reaches the screen before the step runs.
            QTimer::singleShot(0, parent(), [step = std::move(step_)] { step(); });
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> step_;
    bool painted_ = false;
};

} // namespace

bool launchOnScreen(Application& app, ViewManager& views)
{
    app.launch(Application::LaunchOrder::FirstFrameFirst);
    app.afterEvent();
    // A failed start-up has shown its message and ended the program.
    if (app.hasEnded())
        return false;
    views.syncShownNow();
    FormView* main = views.viewOf(app.mainWindow());
    auto rest = [&app, &views] {
        views.deliver([&app] { app.finishStartUp(); });
        views.syncNow();
    };
    if (main)
        new FirstPaintWatch(*main, rest);
    else
        rest();
    return true;
}

} // namespace tavro::desktop
