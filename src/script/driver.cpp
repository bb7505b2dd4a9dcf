/*
 * Runs one scenario for the headless driver. It reads the scenario from a file, or from standard
 * input for "-", and builds a ScenarioRunner on the working directory with the given form
 * renderer. It returns the runner's status and prints its error text to stderr when that status is
 * non-zero.
 */
#include "driver.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace tavro::script {

int runScenarioFile(const QString& file, const ScenarioRunner::FormRenderer& renderer)
{
    QFile input;
    bool opened = false;
    if (file == u"-")
        opened = input.open(stdin, QIODevice::ReadOnly);
    else {
        input.setFileName(file);
        opened = input.open(QIODevice::ReadOnly);
    }
    QTextStream err(stderr);
    if (!opened) {
        err << "cannot read " << file << '\n';
        return 1;
    }
    // The whole input is decoded as UTF-8.
    const QString text = QString::fromUtf8(input.readAll());

    QTextStream out(stdout);
    std::optional<ScenarioRunner> runner;
    try {
        runner.emplace(out, QDir::currentPath());
    } catch (const ScenarioError& failure) {
        // The driver itself is broken: no scenario runs on it.
        err << "driver: " << failure.reason << '\n';
        return 1;
    }
    runner->setRenderer(renderer);
    QString error;
    const int status = runner->run(text, &error);
    if (status != 0)
        err << error << '\n';
    return status;
}

} // namespace tavro::script
