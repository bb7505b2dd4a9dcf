/*
 * Watches a window through an event filter on a QObject parented to it. The first paint removes
 * the filter, queues the step for the next event-loop turn with the window as its context, and
 * deletes the watcher later, so a window destroyed first takes the watcher and its step with it.
 */
#include "first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tavro::desktop {
namespace {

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
        // Returning false leaves the paint event to reach the window as usual.
        return false;
    }

private:
    std::function<void()> step_;
    bool painted_ = false;
};

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> step)
{
    new FirstPaintWatch(window, std::move(step));
}

} // namespace tavro::desktop
