// Viewer benchmark: the desktop program (its Qt services, worker threads and window
// views, on an offscreen 1920 x 1080 screen) places the corpus photos, opens the viewer
// on the first tile with "１画像拡大" and steps forward through all of them with real
// mouse clicks on the picture. For each step it times the click until the new picture
// can be painted at the size it is drawn (its rendition held by the picture store), and
// prints the median and the worst, with the neighbours decoded ahead and without (cold
// steps), and how far the process's resident memory rose above where it stood before the
// viewer opened.
//
//   viewer_bench CORPUS_DIR
//
// Run with QT_QPA_PLATFORM=offscreen:configfile=FILE naming a 1920 x 1080 screen (the
// script does).

#include "desktop_run.h"
#include "views/form_client_area.h"
#include "views/form_view.h"
#include "views/view_manager.h"

#include "app/program.h"
#include "pictures/picture_store.h"
#include "scripted_services.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"
#include "statistics.h"
#include "viewer/stepping.h"
#include "viewer/viewer_renditions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <vector>

using namespace tavro;

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes; -1 when unreadable.
long statusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

// Starts the peak resident size (VmHWM) afresh at the present size.
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Whether the viewer's picture can be painted at the size it is drawn.
bool shownIsReady(DesktopRun& run)
{
    const Picture& shown = run.app.viewer().Image1.picture();
    return run.app.pictureStore().isReady(shown, viewerDrawnSize(run.app, shown));
}

struct Walk
{
    std::vector<double> stepMs;
    std::vector<double> aheadMs; // from the picture being ready until the prefetches are done
    long growthMegabytes = -1;
    int shownLast = 0;
};

// Opens the viewer on tile 1 and clicks the picture until the last tile is shown. Before
// each click it waits until nothing is left on its way to the store (with prefetching
// on: until the neighbours are decoded).
Walk walk(DesktopRun& program, bool prefetching)
{
    Application& app = program.app;
    PictureStore& store = app.pictureStore();
    store.setPrefetching(prefetching);
    store.dropUnused([](const RenditionKey&) { return false; });
    program.settle();

    Walk result;
    const bool peakReset = resetPeakMemory();
    const long before = statusMegabytes("VmRSS");

    // As the user does: double-click the first tile, then "１画像拡大".
    app.gestures().doubleClick(ElementHandle::of(app.sheetWindow().Imagex.at(1)));
    app.gestures().click(ElementHandle::of(app.mainWindow().Command8));
    program.settle();
    program.runUntil([&] { return shownIsReady(program); });

    ViewerWindow& viewer = app.viewer();
    desktop::FormView* view = program.views.viewOf(QStringLiteral("Form3"));
    if (!QTest::qWaitForWindowExposed(view))
        std::fprintf(stderr, "the viewer window did not come up\n");
    program.settle();
    QWidget* clientArea = view->clientArea();
    const double twipsPerPixel = app.services().screen.geometry().twipsPerPixelX;
    const int last = static_cast<int>(app.mainWindow().maxid);
    for (int step = 2; step <= last; ++step) {
        QElapsedTimer settled;
        settled.start();
        program.runUntil([&] { return store.pendingRequests() == 0; });
        if (step > 2)
            result.aheadMs.push_back(elapsedMs(settled));
        program.settle();

        const ImageElement& image = viewer.Image1;
        // Alternate points a little apart, so that no two clicks make a double click.
        const QPoint centre(qRound((image.left() + image.width() / 2) / twipsPerPixel),
                            qRound((image.top() + image.height() / 2) / twipsPerPixel));
        const QPoint at =
            clientArea->mapTo(clientArea->window(), centre) + QPoint(step % 2 ? 12 : -12, 0);
        QWindow* window = clientArea->window()->windowHandle();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        program.runUntil([&] { return shownIsReady(program); });
        result.stepMs.push_back(elapsedMs(timer));
    }
    result.shownLast = shownNumber(viewer);
    const long peak = statusMegabytes(peakReset ? "VmHWM" : "VmRSS");
    if (before >= 0 && peak >= 0)
        result.growthMegabytes = peak - before;

    app.runEvent([&viewer] { viewer.hide(); });
    program.settle();
    return result;
}

// The machine's own speed, for comparison with cold steps: each tile's file decoded
// with a bare image reader at the size the viewer draws it, on this thread.
std::vector<double> bareDecodes(Application& app)
{
    std::vector<double> times;
    const SheetWindow& sheet = app.sheetWindow();
    for (int index = 1; index <= app.mainWindow().maxid; ++index) {
        const Picture& picture = sheet.Imagex.at(index).picture();
        QImageReader reader(picture.source());
        reader.setAutoTransform(true);
        QSize size = viewerDrawnSize(app, picture);
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            size.transpose();
        QElapsedTimer timer;
        timer.start();
        reader.setScaledSize(size);
        if (!reader.read().isNull())
            times.push_back(elapsedMs(timer));
    }
    return times;
}

void report(const char* title, const Walk& walk, double target)
{
    std::printf("%s %zu steps: median %6.1f ms (target under %.0f ms), worst %6.1f ms\n", title,
                walk.stepMs.size(), median(walk.stepMs), target, worst(walk.stepMs));
}

} // namespace

int main(int argc, char* argv[])
{
    DesktopApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: viewer_bench CORPUS_DIR\n");
        return 2;
    }
    const QString corpus = QDir(arguments[1]).absolutePath();
    DesktopRun program(corpus);
    Application& app = program.app;

    MainWindow& main = app.mainWindow();
    const int files = static_cast<int>(main.File1.items().size());
    program.placeEveryFile();
    program.settle();

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    std::printf("Placed %d photos on a %d x %d screen; display-size mode %d\n", int(main.maxid),
                screen.width(), screen.height(), int(main.showsindex));

    const Walk ahead = walk(program, true);
    const Walk cold = walk(program, false);
    if (ahead.shownLast != files || cold.shownLast != files) {
        std::fprintf(stderr, "the walk stopped at tile %d / %d of %d\n", ahead.shownLast,
                     cold.shownLast, files);
        return 1;
    }
    const Picture& first = app.sheetWindow().Imagex.at(1).picture();
    const QSize drawn = viewerDrawnSize(app, first);
    std::printf("Each click is timed until the new picture is held at the size drawn (%d x %d "
                "for the first photo).\n",
                drawn.width(), drawn.height());
    report("Prefetched (click once the neighbours are decoded):", ahead, 16);
    std::printf("   the neighbours were decoded %.0f ms (median), %.0f ms (worst) after the "
                "picture was ready\n",
                median(ahead.aheadMs), worst(ahead.aheadMs));
    report("Cold (prefetching off):                             ", cold, 100);
    const std::vector<double> bare = bareDecodes(app);
    std::printf("   a bare image reader decodes the same files at the size drawn in %.1f ms "
                "(median), %.1f ms (worst)\n",
                median(bare), worst(bare));
    if (median(bare) > 0)
        std::printf("   cold step / bare decode: %.2f (medians; target at most 1.2)\n",
                    median(cold.stepMs) / median(bare));
    std::printf("Memory growth while stepping: %ld MB prefetched, %ld MB cold (target under 150 "
                "MB)\n",
                ahead.growthMegabytes, cold.growthMegabytes);
    return 0;
}
