/*
 * Runs the work on a new QThread while a local event loop, closed to user input, waits for it to
 * finish. A single-shot timer opens an application-modal busy dialog if the work lasts longer than
 * dialogDelayMs, and an exception thrown by the work is rethrown here after the join.
 */
#include "qt_progress.h"

#include "session/application.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace tavro::desktop {

void QtProgress::run(const QString& text, const std::function<void()>& work)
{
    if (beforeRunning)
        beforeRunning();
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            // Kept so it can be rethrown on the calling thread once the worker has been joined.
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued to this thread: the loop below is running by the time it arrives.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);

    std::unique_ptr<QProgressDialog> dialog;
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, [&dialog, &text] {
        // A range of 0 to 0 makes the bar a busy indicator; the null cancel text leaves out the
        // cancel button.
        dialog = std::make_unique<QProgressDialog>(text, QString(), 0, 0);
        dialog->setWindowTitle(ProductName);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(0);
        dialog->show();
    });
    worker->start();
    delay.start(dialogDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delay.stop();
    dialog.reset();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tavro::desktop
