// Scale benchmark, the scrolling half: the desktop program (its Qt services, worker threads
// and window views, on an offscreen 1920 x 1080 screen) places the corpus photos again and
// again until the sheet holds thousands of tiles, then scrolls the sheet window from top
// to bottom with the wheel, three notches a frame, as a user flicking through it. Each
// pass of the event loop that paints is a frame; it prints their median and 95th
// percentile, how long placing took and the process's peak resident memory.
//
//   scale_bench CORPUS_DIR PRESSES
//
// Run with QT_QPA_PLATFORM=offscreen:configfile=FILE naming a 1920 x 1080 screen (the
// script does).

#include "desktop_run.h"
#include "views/form_client_area.h"
#include "views/form_view.h"
#include "views/view_manager.h"

#include "app/program.h"
#include "peak_memory.h"
#include "pictures/picture_store.h"
#include "scripted_services.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "statistics.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>
#include <vector>

using namespace tavro;

namespace {

// Tells whether a widget painted since it was last asked.
struct PaintWatch : QObject
{
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    DesktopApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: scale_bench CORPUS_DIR PRESSES\n");
        return 2;
    }
    const QString corpus = QDir(arguments[1]).absolutePath();
    const int presses = arguments[2].toInt();
    DesktopRun program(corpus);
    Application& app = program.app;

    MainWindow& main = app.mainWindow();
    QElapsedTimer placing;
    placing.start();
    for (int press = 1; press <= presses; ++press)
        program.placeEveryFile();
    program.settle();
    const double placeSeconds = placing.nsecsElapsed() / 1e9;
    std::printf("Placed %d tiles in %.1f s, peak %ld MB so far\n", int(main.maxid), placeSeconds,
                peakMegabytes());

    SheetWindow& sheet = app.sheetWindow();
    app.runEvent([&sheet] { sheet.show(); });
    program.settle();
    desktop::FormView* view = program.views.viewOf(QStringLiteral("Form2"));
    if (!view || !QTest::qWaitForWindowExposed(view)) {
        std::fprintf(stderr, "the sheet window did not come up\n");
        return 1;
    }
    QWidget* clientArea = view->clientArea();
    PaintWatch watch;
    application.installEventFilter(&watch);
    program.settle();

    // Top to bottom, three notches a frame; a frame runs the events that came meanwhile
    // (decoded tiles arriving) and paints.
    std::vector<double> frames;
    const QPoint over(clientArea->width() / 2, clientArea->height() / 2);
    double lastTop = 1;
    int unmoved = 0;
    QElapsedTimer scrolling;
    scrolling.start();
    while (unmoved < 3) {
        QWidget* target = clientArea->childAt(over);
        target = target ? target : clientArea;
        const QPoint local = target->mapFrom(clientArea, over);
        QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QElapsedTimer frame;
        frame.start();
        watch.painted = false;
        QApplication::sendEvent(target, &wheel);
        program.views.syncNow();
        QCoreApplication::processEvents();
        if (watch.painted)
            frames.push_back(elapsedMs(frame));
        // The rest of a 60 Hz frame: arrivals are painted as they come, each a frame.
        while (frame.nsecsElapsed() < 16'000'000) {
            QElapsedTimer more;
            more.start();
            watch.painted = false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (watch.painted)
                frames.push_back(elapsedMs(more));
        }
        const double top = sheet.Picture1.top();
        unmoved = top == lastTop ? unmoved + 1 : 0;
        lastTop = top;
    }
    std::printf("Scrolled %.0f pixels of sheet in %.1f s: %zu frames painted, median %.1f ms, "
                "95th percentile %.1f ms (target under 16 ms)\n",
                -lastTop / app.services().screen.geometry().twipsPerPixelY,
                scrolling.nsecsElapsed() / 1e9, frames.size(), median(frames),
                percentile(frames, 0.95));
    std::printf("Decoded tile pictures held: %lld MB; peak resident memory %ld MB\n",
                app.pictureStore().heldTileBytes() >> 20, peakMegabytes());
    return 0;
}
