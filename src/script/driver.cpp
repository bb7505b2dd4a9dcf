#include "driver.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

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
    const QString text = QString::fromUtf8(input.readAll());

    QTextStream out(stdout);
    ScenarioRunner runner(out, QDir::currentPath());
    runner.setRenderer(renderer);
    QString error;
    const int status = runner.run(text, &error);
    if (status != 0)
        err << error << '\n';
    return status;
}

} // namespace tavro::script
