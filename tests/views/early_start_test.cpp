// The early start's thread reads the built-in preview through Qt before the application
// exists, and may get there first; Qt must still take the program's own main thread for
// its main thread, or it points at a thread that has ended.

#include "early_start.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

QtMessageHandler passOn = nullptr;
bool mainThreadMistaken = false;

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("not created in the main() thread")))
        mainThreadMistaken = true;
    passOn(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    passOn = qInstallMessageHandler(watchMessages);
    {
        tavro::desktop::EarlyStart early("offscreen");
        // The early thread has done all its work, Qt's included, before the application.
        early.join();
    }
    QGuiApplication application(argc, argv);
    if (mainThreadMistaken) {
        std::fprintf(stderr, "FAIL: Qt took the early start's thread for the main thread\n");
        return 1;
    }
    std::printf("PASS: the main thread stays Qt's main thread\n");
    return 0;
}
