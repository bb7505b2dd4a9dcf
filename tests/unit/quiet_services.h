#pragma once

// Services for unit tests of code that reads only the state: every service answers
// quietly, the screen is 1024 x 768 at 15 twips a pixel, files are the real ones.

#include "platform/image_file_loader.h"
#include "platform/local_file_system.h"
#include "platform/services.h"

#include <QDir>

namespace tavro {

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
    void start(const void*, int, std::function<void()>) override {}
    void stop(const void*) override {}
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
    QuietMessages messages;
    NoFolders folders;
    NoClipboard clipboard;
    StillTimers timers;
    FixedScreen screen;
    LocalFileSystem files{QDir::currentPath(), QDir::currentPath()};
    ImageFileLoader pictures;
    NoEvents events;
    NoModal modal;
    Services services{messages, folders, clipboard, timers, screen, files, pictures, events, modal};
};

} // namespace tavro
