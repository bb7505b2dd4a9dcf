// Output benchmark: places the corpus photos 18 times over (1,008 tiles) on a
// 1920 x 1080 screen with the sheet window maximised, then times the album capture, the
// sheet export (capture and file) and the single-picture export of a 12-megapixel photo,
// each ROUNDS times, and prints the medians and the peak memory. The same photo saved as
// PNG and made into the clipboard's PNG follow; with the peers' medians in milliseconds
// in PEER_BMP_MS and PEER_PNG_MS (the script times them), their ratios too.
//
//   output_bench CORPUS_DIR OUTPUT_DIR [ROUNDS]

#include "driven_run.h"
#include "peak_memory.h"
#include "statistics.h"

#include "output/full_resolution.h"
#include "output/picture_saving.h"
#include "output/png_encoding.h"
#include "output/sheet_capture.h"
#include "pictures/picture_store.h"
#include "session/application.h"
#include "session/windows/album_surface_window.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace tavro;

namespace {

// "(1.07 x the peer)" when the script timed the peer, else nothing.
QString againstPeer(double ms, const char* peerVariable)
{
    const double peer = qEnvironmentVariable(peerVariable).toDouble();
    return peer > 0 ? QStringLiteral(" (%1 x the peer)").arg(ms / peer, 0, 'f', 2) : QString();
}

} // namespace

int main(int argc, char* argv[])
{
    OffscreenApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: output_bench CORPUS_DIR OUTPUT_DIR [ROUNDS]\n");
        return 2;
    }
    const QString corpus = QDir(arguments[1]).absolutePath();
    const QString output = QDir(arguments[2]).absolutePath();
    const int rounds = arguments.size() > 3 ? std::max(1, arguments[3].toInt()) : 5;
    QDir().mkpath(output);

    DrivenRun runner(corpus);
    const int files = QDir(corpus).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    runner.timed(QStringLiteral("screen 1920 1080 15 15\nlaunch\n") + placingEveryFile(files, 18) +
                 QStringLiteral("windowstate Form2 2\n"));
    Application& app = runner.app();
    SheetWindow& sheet = app.sheetWindow();
    std::printf("Placed %d photos: sheet %.0f x %.0f pixels, peak %ld MB\n",
                int(app.mainWindow().maxid), sheet.Picture1.width() / 15,
                sheet.Picture1.height() / 15, peakMegabytes());

    const double album = medianMs(rounds, [&] { captureSheet(app, CaptureVariant::Album); });
    const Picture albumPicture = app.albumSurface().Picture1.picture();
    const QSize albumSize = albumPicture.naturalSize();
    std::printf("Album capture:           %7.1f ms (target under 100 ms), %d x %d pixels, peak "
                "%ld MB\n",
                album, albumSize.width(), albumSize.height(), peakMegabytes());
    // What the first showing at natural size, or an export, of the album adds: the picture
    // store lets go of what an earlier round made, so that each round makes it afresh.
    PictureStore& store = app.pictureStore();
    const double albumPixels = medianMs(rounds, [&] {
        store.forget(albumPicture.renditionKey());
        fullResolution(app, albumPicture);
    });
    std::printf("Album's full pixels:     %7.1f ms, peak %ld MB\n", albumPixels, peakMegabytes());

    const QString sheetFile = output + QStringLiteral("/sheet.bmp");
    const double sheetExport = medianMs(rounds, [&] {
        captureSheet(app, CaptureVariant::SheetExport);
        const Picture captured = app.albumSurface().Picture1.picture();
        savePictureFile(
            app, [&] { return fullResolution(app, captured); }, sheetFile);
    });
    std::printf("Sheet export with file:  %7.1f ms (target under 300 ms), peak %ld MB\n",
                sheetExport, peakMegabytes());

    const Picture photo = sheet.Imagex.at(1).picture();
    const QString photoFile = output + QStringLiteral("/photo.bmp");
    const double single = medianMs(rounds, [&] {
        store.forget(photo.renditionKey());
        savePictureFile(
            app, [&] { return fullResolution(app, photo); }, photoFile);
    });
    std::printf("Single-picture export:   %7.1f ms%s, %s, %d x %d pixels, peak %ld MB\n", single,
                qPrintable(againstPeer(single, "PEER_BMP_MS")),
                qPrintable(QFileInfo(photo.source()).fileName()), photo.naturalSize().width(),
                photo.naturalSize().height(), peakMegabytes());

    const QString pngFile = output + QStringLiteral("/photo.png");
    const double png = medianMs(rounds, [&] {
        store.forget(photo.renditionKey());
        savePictureFile(
            app, [&] { return fullResolution(app, photo); }, pngFile);
    });
    std::printf("PNG export:              %7.1f ms%s, %lld bytes, peak %ld MB\n", png,
                qPrintable(againstPeer(png, "PEER_PNG_MS")), QFileInfo(pngFile).size(),
                peakMegabytes());
    // What a program pasting the clipboard's image/png would wait for, had the clipboard
    // not encoded it when the picture was copied.
    qsizetype clipboardBytes = 0;
    const double clipboard = medianMs(rounds, [&] {
        store.forget(photo.renditionKey());
        clipboardBytes = encodePng(fullResolution(app, photo).image).size();
    });
    std::printf("Clipboard PNG:           %7.1f ms%s, %lld bytes, peak %ld MB\n", clipboard,
                qPrintable(againstPeer(clipboard, "PEER_PNG_MS")), qint64(clipboardBytes),
                peakMegabytes());
    return 0;
}
