#pragma once

// Services for unit tests of the core: every service answers quietly, the screen is
// 1024 x 768 at 15 twips a pixel, files are the real ones (in `folder`, the working
// directory by default), pictures are decoded by the real loader, and background work
// runs when the test says so.

#include "codecs/image_file_loader.h"
#include "scripted_services.h"
#include "services/local_file_system.h"
#include "services/services.h"
#include "services/worker_pool.h"

#include <QDir>

#include <functional>

namespace tavro {

struct QuietMessages : MessageBoxService
{
    // Runs while a message is up, as the events a real message box lets through.
    std::function<void()> whileShown;
    int show(const QString&, const QString&, MessageButtons) override
    {
        if (whileShown)
            whileShown();
        return AnswerOk;
    }
};
struct NoFolders : FolderPicker
{
    QString pickFolder(const QString&) override { return QString(); }
};
struct NoFiles : FileDialogs
{
    QString chooseFile(const FileChoice&) override { return QString(); }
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
struct AtOnce : ProgressService
{
    void run(const QString&, const std::function<void()>& work) override { work(); }
};

struct NoPrinting : Printing
{
    bool print(const PrintJob&) override { return false; }
};

struct QuietServices
{
    explicit QuietServices(const QString& folder = QDir::currentPath()) : files(folder, folder) {}

    QuietMessages messages;
    NoFolders folderPicker;
    NoClipboard clipboard;
    StillTimers timers;
    FixedScreen screen;
    LocalFileSystem files;
    WorkerPool workers;
    ImageFileLoader pictures{files, workers, HeifHelperOptions::besideProgram()};
    NoEvents events;
    NoModal modal;
    AtOnce progress;
    script::ScriptedBackgroundWork background;
    NoFiles fileDialogs;
    NoPrinting printing;
    Services services = servicesOf(*this);
};

} // namespace tavro
