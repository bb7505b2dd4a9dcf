#pragma once

// The Qt application a fuzz target's drawing and picture plugins need, made once,
// headless.

#include <QGuiApplication>

namespace tavro::fuzz {

inline void startQt(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Messages of broken files would drown libFuzzer's own output.
    qputenv("QT_LOGGING_RULES", "*=false");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
}

} // namespace tavro::fuzz
