// Collage benchmark, one step of it a process so that each peak memory is its own:
//   collage_bench place CORPUS FILE    places the corpus 18 times over (1,008 tiles),
//                                      clears the sheet, takes the clearing back and
//                                      repeats it, then saves the collage as FILE (twice;
//                                      the tile pictures were encoded ahead in the
//                                      background while placing)
//   collage_bench open CORPUS FILE     opens FILE (the photos where they were or gone)
// Each prints its times in milliseconds and the peak memory.

#include "peak_memory.h"
#include "scenario_runner.h"

#include "session/application.h"
#include "session/windows/main_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using namespace tavro;

namespace {

// Runs scenario lines; the milliseconds they took.
double timed(script::ScenarioRunner& runner, const QString& lines)
{
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (runner.run(lines, &error) != 0) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 4 || (arguments[1] != u"place" && arguments[1] != u"open")) {
        std::fprintf(stderr, "usage: collage_bench place|open CORPUS FILE\n");
        return 2;
    }
    const QString corpus = QDir(arguments[2]).absolutePath();
    const QString file = QDir(arguments[3]).absolutePath();
    QString nothing;
    QTextStream quiet(&nothing);
    script::ScenarioRunner runner(quiet, corpus);
    timed(runner, QStringLiteral("screen 1920 1080 15 15\nlaunch\n"));

    if (arguments[1] == u"open") {
        const double open =
            timed(runner, QStringLiteral("pick-file \"%1\"\nclick Form1.open1\n").arg(file));
        std::printf("open: %.0f ms, %d tiles, peak %ld MB\n", open,
                    int(runner.application().mainWindow().maxid), peakMegabytes());
        return 0;
    }

    const int files = QDir(corpus).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    QStringList indexes;
    for (int i = 0; i < files; ++i)
        indexes << QString::number(i);
    QString placing;
    for (int i = 0; i < 18; ++i)
        placing +=
            QStringLiteral("select Form1.File1 %1\nclick Form1.Command7\n").arg(indexes.join(u' '));
    const double place = timed(runner, placing);
    const long placedPeak = peakMegabytes();
    // The tile pictures encoded ahead in the background, as the idle program does after
    // placing (the driver runs background work at the end of a line).
    const double encodeAhead = timed(runner, QStringLiteral("prefetch on\n"));
    const double clear = timed(runner, QStringLiteral("click Form1.Command9\n"));
    const MainWindow& main = runner.application().mainWindow();
    const int cleared = main.maxid;
    const double undo = timed(runner, QStringLiteral("click Form1.undo1\n"));
    const int undone = main.maxid;
    const double redo = timed(runner, QStringLiteral("click Form1.redo1\n"));
    const int redone = main.maxid;
    const long undonePeak = peakMegabytes();
    timed(runner, QStringLiteral("click Form1.undo1\n")); // the tiles back, to be saved
    const QString save = QStringLiteral("pick-file \"%1\"\nclick Form1.saveas1\n").arg(file);
    const double firstSave = timed(runner, save);
    const double secondSave = timed(runner, save);
    std::printf("place: %.0f ms, %d tiles, peak %ld MB; the last tiles' pictures encoded ahead "
                "%.0f ms\n",
                place, files * 18, placedPeak, encodeAhead);
    std::printf("save: %.0f ms first, %.0f ms again, %lld bytes, peak %ld MB\n", firstSave,
                secondSave, static_cast<long long>(QFileInfo(file).size()), peakMegabytes());
    std::printf("clear: %.1f ms (maxid %d), undo %.1f ms (maxid %d), redo %.1f ms (maxid %d), "
                "peak %ld MB\n",
                clear, cleared, undo, undone, redo, redone, undonePeak);
    return 0;
}
