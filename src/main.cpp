/*
 * Starts the program either as the headless scenario driver (--run FILE) on Qt's offscreen
 * platform or as the desktop program. The environment is prepared before QApplication exists,
 * since Qt reads it when the application is built.
 */
#include "desktop_program.h"
#include "driver.h"
#include "early_start.h"
#include "form_snapshot.h"
#include "window_system.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstring>
#include <optional>

int main(int argc, char* argv[])
{
    // The headless driver never shows a window, whatever display there is.
    const bool headless = argc >= 2 && std::strcmp(argv[1], "--run") == 0;
    if (headless) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // An unset runtime directory gets a folder under the temp path, which is created and set
        // to owner-only access.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit() + "/tavro-runtime");
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    std::optional<tavro::desktop::EarlyStart> early;
    if (!headless) {
        tavro::desktop::chooseWindowSystem();
        // EarlyStart receives the platform just settled on, and it is joined only once
        // QApplication exists.
        early.emplace(qgetenv("QT_QPA_PLATFORM"));
    }

    QApplication application(argc, argv);
    if (early)
        early->join();
    const QStringList arguments = QApplication::arguments();
    if (headless) {
        // Headless runs need exactly three arguments: the program, --run and the file.
        if (arguments.size() != 3) {
            fprintf(stderr, "usage: tavro --run FILE\n");
            return 2;
        }
        return tavro::script::runScenarioFile(arguments[2], [](tavro::Form& form, double ratio) {
            return tavro::desktop::snapshotForm(form, ratio);
        });
    }
    // tavro [FOLDER]: the lists open at FOLDER instead of the working directory;
    // tavro FILE.tavro opens that collage.
    if (arguments.size() > 2) {
        fprintf(stderr, "usage: tavro [FOLDER | FILE.tavro]\n       tavro --run FILE\n");
        return 2;
    }
    // value(1) is empty when no argument was given.
    return tavro::desktop::runDesktopProgram(application, arguments.value(1));
}
