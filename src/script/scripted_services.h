#pragma once

#include "base/picture.h"
#include "codecs/image_file_loader.h"
#include "services/local_file_system.h"
#include "services/services.h"
#include "services/worker_pool.h"

#include <QJsonArray>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace tavro::script {

// A run of the driver ends with this where the scenario cannot go on.
struct ScenarioError
{
    QString reason;
};

// Message boxes answer from a queue (1 when it is empty) and are logged.
class ScriptedMessageBoxes : public MessageBoxService
{
public:
    int show(const QString& text, const QString& title, MessageButtons buttons) override;
    void queueAnswer(int answer) { answers_.push_back(answer); }
    const QJsonArray& log() const { return log_; }

private:
    std::deque<int> answers_;
    QJsonArray log_;
};

// The folder picker answers from a queue; cancel when it is empty.
class ScriptedFolderPicker : public FolderPicker
{
public:
    QString pickFolder(const QString& prompt) override;
    void queuePick(const QString& path) { picks_.push_back(path); }
    const QStringList& prompts() const { return prompts_; }

private:
    std::deque<QString> picks_;
    QStringList prompts_;
};

// File dialogs answer from a queue (cancel when it is empty) and are logged.
class ScriptedFileDialogs : public FileDialogs
{
public:
    QString chooseFile(const FileChoice& choice) override;
    void queuePick(const QString& path) { picks_.push_back(path); }
    const QJsonArray& log() const { return log_; }

private:
    std::deque<QString> picks_;
    QJsonArray log_;
};

// The print dialog answers from a queue of PDF files to print into (cancel when it is
// empty, or for an empty path) and is logged; a print is painted as the preview would.
class ScriptedPrinting : public Printing
{
public:
    explicit ScriptedPrinting(const FileSystem& files) : files_(files) {}
    bool print(const PrintJob& job) override;
    void queueTarget(const QString& path) { targets_.push_back(path); }
    const QJsonArray& log() const { return log_; }

private:
    const FileSystem& files_;
    std::deque<QString> targets_;
    QJsonArray log_;
};

// The clipboard holds what was put on it; read back, a picture comes from the clipboard,
// as it does from the system's.
class ScriptedClipboard : public Clipboard
{
public:
    void clear() override { picture_ = Picture(); }
    void setPicture(const Picture& picture) override { picture_ = picture; }
    Picture picture() override
    {
        return Picture::fromImage(picture_.image(), QStringLiteral("clipboard"));
    }
    const Picture& current() const { return picture_; }

private:
    Picture picture_;
};

// Timers tick only when the scenario says so.
class ScriptedTimers : public TimerService
{
public:
    void start(quint64, int, std::function<void()>) override {}
    void stop(quint64) override {}
};

class ScriptedScreen : public ScreenMetrics
{
public:
    ScreenGeometry geometry() const override { return geometry_; }
    void setGeometry(const ScreenGeometry& geometry) { geometry_ = geometry; }

private:
    ScreenGeometry geometry_;
};

// Pending events are what the driver has queued for that point: background work and the
// commands of a `during-events` block.
class ScriptedEventPump : public EventPump
{
public:
    void processPendingEvents() override
    {
        if (onPending)
            onPending();
    }
    std::function<void()> onPending;
};

// Background work waits in a queue until the driver's next pending-event point (the end
// of each command, or a pass over pending events within one); it then runs on the
// driver's own thread, higher priorities first and otherwise in order, so that every
// run of a scenario settles alike.
class ScriptedBackgroundWork : public BackgroundWork
{
public:
    void run(int priority, std::function<void()> work, std::function<void()> finished) override;
    // Runs what is queued, and what that queues in turn; returns how many ran.
    int runPending();

private:
    struct Item
    {
        int priority = 0;
        quint64 order = 0;
        std::function<void()> work;
        std::function<void()> finished;
    };
    std::vector<Item> queue_;
    quint64 nextOrder_ = 0;
};

// Slow steps run at once, on the driver's one thread, so that scenarios stay in order.
class ScriptedProgress : public ProgressService
{
public:
    void run(const QString&, const std::function<void()>& work) override { work(); }
};

// A form shown modal runs the block queued for it.
class ScriptedModalHost : public ModalHost
{
public:
    // Runs the next queued block for `formName`; false when none is queued.
    std::function<bool(Form& form)> runBlock;
    void runModal(Form& form) override;
};

// The machine's files, whose writes a scenario can make fail as a full disk, a read-only
// place or a refused permission does.
class ScriptedFileSystem : public LocalFileSystem
{
public:
    using LocalFileSystem::LocalFileSystem;
    bool writeAtomicallyAsMade(const QString& path, const FileProducer& produce, QString* error,
                               bool* nameAtFault = nullptr) override;
    // The system error (errno) every write fails with from now on; 0: writes go through.
    void refuseWrites(int failure) { refusal_ = failure; }

private:
    int refusal_ = 0;
};

// The driver's services (`servicesOf` bundles them): the scripted ones above, and the
// machine's own files, worker threads and picture loader, in the scenario's folder.
struct ScriptedServiceSet
{
    explicit ScriptedServiceSet(const QString& workingDirectory)
        : files(workingDirectory, workingDirectory)
    {
    }

    ScriptedMessageBoxes messages;
    ScriptedFolderPicker folderPicker;
    ScriptedFileDialogs fileDialogs;
    ScriptedClipboard clipboard;
    ScriptedTimers timers;
    ScriptedScreen screen;
    ScriptedFileSystem files;
    ScriptedPrinting printing{files};
    WorkerPool workers;
    ImageFileLoader pictures{files, workers, HeifHelperOptions::besideProgram()};
    ScriptedEventPump events;
    ScriptedModalHost modal;
    ScriptedProgress progress;
    ScriptedBackgroundWork background;
};

} // namespace tavro::script
