#pragma once

// The program as the headless benchmarks drive it: the core with the driver's scripted
// services, run by scenario lines whose transcript is dropped, on the offscreen platform.

#include "scenario_runner.h"
#include "statistics.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace tavro {

// The application of a headless benchmark: offscreen, whatever the environment names.
class OffscreenApplication : public QGuiApplication
{
public:
    OffscreenApplication(int& argc, char** argv) : QGuiApplication(offscreen(argc), argv) {}

private:
    // The platform is chosen as the application is made, so it is named before.
    static int& offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

class DrivenRun
{
public:
    explicit DrivenRun(const QString& folder) : quiet_(&transcript_), runner_(quiet_, folder) {}

    // Runs scenario lines; the milliseconds they took. A line that fails ends the
    // benchmark, saying why.
    double timed(const QString& lines)
    {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (runner_.run(lines, &error) != 0) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::exit(1);
        }
        return elapsedMs(timer);
    }

    Application& app() const { return runner_.application(); }

private:
    QString transcript_;
    QTextStream quiet_;
    script::ScenarioRunner runner_;
};

// Scenario lines that select every file of the main window's list (`files` of them) and
// place them, `times` over.
inline QString placingEveryFile(int files, int times)
{
    QStringList indexes;
    for (int i = 0; i < files; ++i)
        indexes << QString::number(i);
    QString lines;
    for (int i = 0; i < times; ++i)
        lines +=
            QStringLiteral("select Form1.File1 %1\nclick Form1.Command7\n").arg(indexes.join(u' '));
    return lines;
}

} // namespace tavro
