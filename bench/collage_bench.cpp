// Collage benchmark, one step of it a process so that each peak memory is its own:
//   collage_bench place CORPUS FILE    places the corpus 18 times over (1,008 tiles),
//                                      clears the sheet, takes the clearing back and
//                                      repeats it, then saves the collage as FILE (twice;
//                                      the tile pictures were encoded ahead in the
//                                      background while placing)
//   collage_bench open CORPUS FILE     opens FILE (the photos where they were or gone)
// Each prints its times in milliseconds and the peak memory.

#include "driven_run.h"
#include "peak_memory.h"

#include "session/application.h"
#include "session/windows/main_window.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace tavro;

int main(int argc, char* argv[])
{
    OffscreenApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 4 || (arguments[1] != u"place" && arguments[1] != u"open")) {
        std::fprintf(stderr, "usage: collage_bench place|open CORPUS FILE\n");
        return 2;
    }
    const QString corpus = QDir(arguments[2]).absolutePath();
    const QString file = QDir(arguments[3]).absolutePath();
    DrivenRun runner(corpus);
    runner.timed(QStringLiteral("screen 1920 1080 15 15\nlaunch\n"));

    if (arguments[1] == u"open") {
        const double open =
            runner.timed(QStringLiteral("pick-file \"%1\"\nclick Form1.open1\n").arg(file));
        std::printf("open: %.0f ms, %d tiles, peak %ld MB\n", open,
                    int(runner.app().mainWindow().maxid), peakMegabytes());
        return 0;
    }

    const int files = QDir(corpus).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    const double place = runner.timed(placingEveryFile(files, 18));
    const long placedPeak = peakMegabytes();
    // The tile pictures encoded ahead in the background, as the idle program does after
    // placing (the driver runs background work at the end of a line).
    const double encodeAhead = runner.timed(QStringLiteral("prefetch on\n"));
    const double clear = runner.timed(QStringLiteral("click Form1.Command9\n"));
    const MainWindow& main = runner.app().mainWindow();
    const int cleared = main.maxid;
    const double undo = runner.timed(QStringLiteral("click Form1.undo1\n"));
    const int undone = main.maxid;
    const double redo = runner.timed(QStringLiteral("click Form1.redo1\n"));
    const int redone = main.maxid;
    const long undonePeak = peakMegabytes();
    runner.timed(QStringLiteral("click Form1.undo1\n")); // the tiles back, to be saved
    const QString save = QStringLiteral("pick-file \"%1\"\nclick Form1.saveas1\n").arg(file);
    const double firstSave = runner.timed(save);
    const double secondSave = runner.timed(save);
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
