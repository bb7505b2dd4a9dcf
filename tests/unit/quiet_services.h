#pragma once

// Platform services for unit tests of the core: no dialogs, no timers that tick, one
// fixed screen, the real file system in the test's folder, the real picture loader and
// background work that runs when the test says so.

#include "platform/image_file_loader.h"
#include "platform/local_file_system.h"
#include "platform/services.h"
#include "platform/worker_pool.h"
#include "scripted_services.h"

#include <QDir>

namespace tavro::testing {

struct QuietMessages : MessageBoxService
{
    int show(const QString&, const QString&, MessageButtons) override { return AnswerOk; }
};
struct NoFolders : FolderPicker
{
    QString pickFolder(const QString&) override { return QString(); }
};
struct NoClipboard : Clipboard
{
    void clear() override {}
    void setPicture(const Picture&) override {}
    Picture picture() override { return Picture(); }
};
struct StillTimers : TimerService
{
    void start(quint64, int, std::function<void()>) override {}
    void stop(quint64) override {}
};
struct FixedScreen : ScreenMetrics
{
    ScreenGeometry geometry() const override { return ScreenGeometry(); }
};
struct NoEvents : EventPump
{
    void processPendingEvents() override {}
};
struct NoModal : ModalHost
{
    void runModal(Form&) override {}
};

struct QuietServices
{
    explicit QuietServices(const QString& folder = QDir::currentPath()) : files(folder, folder) {}

    QuietMessages messages;
    NoFolders folders;
    NoClipboard clipboard;
    StillTimers timers;
    FixedScreen screen;
    LocalFileSystem files;
    WorkerPool workers;
    ImageFileLoader pictures{files, workers};
    NoEvents events;
    NoModal modal;
    script::ScriptedBackgroundWork background;
    Services bundle{messages, folders,  clipboard, timers, screen,
                    files,    pictures, events,    modal,  background};
};

} // namespace tavro::testing
