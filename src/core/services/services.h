#pragma once

#include "base/picture.h"

#include <QByteArray>
#include <QDateTime>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavro {

class Form;
class PictureLoader;

// Message boxes answer 1 for OK, 2 for Cancel, 6 for Yes and 7 for No.
constexpr int AnswerOk = 1;
constexpr int AnswerCancel = 2;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;
enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNoCancel
};

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Shows a modal message and returns the answer. Line feeds in `text` break lines.
    virtual int show(const QString& text, const QString& title, MessageButtons buttons) = 0;
};

class FolderPicker
{
public:
    virtual ~FolderPicker() = default;
    // The chosen folder's full path, or the empty text when the user cancels.
    virtual QString pickFolder(const QString& prompt) = 0;
};

// What a file dialog offers: a file to open, or a name to save as.
struct FileChoice
{
    enum class Purpose
    {
        Open,
        Save
    };
    Purpose purpose = Purpose::Open;
    QString title;         // the dialog's caption
    QString filterName;    // what the files are called, e.g. "組写真"
    QStringList patterns;  // e.g. "*.tavro"; the first one's suffix is added to a bare name
    QString folder;        // where the dialog starts
    QString suggestedName; // the name offered for saving
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen file's full path, or the empty text when the user cancels. A dialog for
    // saving has asked before replacing a file that exists.
    virtual QString chooseFile(const FileChoice& choice) = 0;
};

// A print: the paper and margins the user chose, the resolution pictures are printed at
// and how to paint every page of it onto a device set up with both. A preview, which
// keeps every page it shows, asks for the pictures at a lower resolution
// (`pictureDotsPerInch`).
struct PrintJob
{
    QString title; // the document's name in the print queue
    QPageLayout layout;
    int dotsPerInch = 300;
    std::function<void(QPagedPaintDevice& device, int pictureDotsPerInch)> paint;
};

class Printing
{
public:
    virtual ~Printing() = default;
    // Shows the platform's print dialog with a preview (painted by `job.paint`, as often
    // as the preview wants) and prints when the user confirms; false when the user
    // cancels.
    virtual bool print(const PrintJob& job) = 0;
};

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    // Offers the pixels `picture` holds as they are: callers hand in the resolution they
    // want copied (the full resolution from the picture store, for a tile's photo).
    virtual void setPicture(const Picture& picture) = 0;
    virtual Picture picture() = 0; // empty when the clipboard holds no picture
};

// Timers tick on the user-interface thread; the core's timer controls register here,
// each under its control's id.
class TimerService
{
public:
    virtual ~TimerService() = default;
    virtual void start(quint64 key, int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop(quint64 key) = 0;
};

struct ScreenGeometry
{
    int widthPixels = 1024;
    int heightPixels = 768;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    // The part of the screen that windows are placed in (less panels and task bars),
    // pixels; empty means the whole screen.
    QRect workArea;

    double widthTwips() const { return widthPixels * twipsPerPixelX; }
    double heightTwips() const { return heightPixels * twipsPerPixelY; }
    QRect workAreaPixels() const
    {
        return workArea.isEmpty() ? QRect(0, 0, widthPixels, heightPixels) : workArea;
    }
};

class ScreenMetrics
{
public:
    virtual ~ScreenMetrics() = default;
    virtual ScreenGeometry geometry() const = 0;
};

// Lets pending events (repaints, timers, user input) run in the middle of a long
// operation.
class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

// Work off the user-interface thread. `work` runs on a worker thread, higher
// priorities first; `finished` then runs on the user-interface thread as one of its
// pending events, never inside `run` itself. `work` may be empty: `finished` is then
// just put after the events already pending.
class BackgroundWork
{
public:
    virtual ~BackgroundWork() = default;
    virtual void run(int priority, std::function<void()> work, std::function<void()> finished) = 0;
};

// Runs a step that may take longer than half a second (encoding and writing a large
// file). `work` runs away from the user-interface thread and must not touch the
// windows' state; `run` returns on the user-interface thread once it is done. Meanwhile
// the windows keep repainting and, when the step takes long, a progress message says
// `text`.
class ProgressService
{
public:
    virtual ~ProgressService() = default;
    virtual void run(const QString& text, const std::function<void()>& work) = 0;
};

// Shows a form modal: returns when the form is hidden (or destroyed).
class ModalHost
{
public:
    virtual ~ModalHost() = default;
    virtual void runModal(Form& form) = 0;
};

struct Volume
{
    QString name;     // as the drive list shows it
    QString rootPath; // the folder it is mounted at
};

// Takes the next piece of a file being written; false once the write has failed.
using FilePieceSink = std::function<bool(const char* data, qint64 size)>;
// Hands a file's bytes, in order, to the sink; false when they cannot all be made.
using FileProducer = std::function<bool(const FilePieceSink& write)>;

// Files of a folder that its listing leaves out, and why (for the user).
struct UnlistedFiles
{
    int count = 0;
    QStringList reasons;
};

// Files and folders. Relative paths are taken against the program's working
// directory, which this service keeps.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    virtual QString currentDirectory() const = 0;
    virtual void setCurrentDirectory(const QString& path) = 0;
    virtual QString executableDirectory() const = 0;
    QString absolute(const QString& path) const;
    // The bytes the system calls `path` by: a file listed under a name that is not UTF-8
    // keeps its own.
    virtual QByteArray systemPath(const QString& path) const;
    // The text of an absolute path the system gave as bytes (a file dropped from a file
    // manager), each name read as the lists read it; `systemPath` gives the bytes back.
    virtual QString pathFromSystem(const QByteArray& systemPath) const;

    virtual bool exists(const QString& path) const = 0;
    virtual bool isDirectory(const QString& path) const = 0;
    virtual std::optional<QDateTime> lastModified(const QString& path) const = 0;
    virtual std::optional<qint64> size(const QString& path) const = 0;

    virtual std::optional<QByteArray> readAll(const QString& path) const = 0;
    // The file exists and can be replaced by a new one: it and its folder accept writes.
    virtual bool canReplace(const QString& path) const = 0;
    // Creates the folder and those above it that are missing; false when it cannot.
    virtual bool makeFolder(const QString& path) = 0;
    // Writes the whole file or nothing: a failed write leaves the old file intact. A
    // failure says why in `error`, and in `nameAtFault` whether the name was (a folder
    // that is not there, a folder of that name) rather than the place (a full disk, a
    // read-only place, a refused permission).
    virtual bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error,
                                 bool* nameAtFault = nullptr) = 0;
    // The same, the bytes written as they are made, without the whole file in memory.
    virtual bool writeAtomicallyAsMade(const QString& path, const FileProducer& produce,
                                       QString* error, bool* nameAtFault = nullptr) = 0;

    // Names of the files in `folder` matching one of the wildcard patterns, without
    // regard to case, sorted by name without regard to case.
    // Files it could not list come in `unlisted`, when given.
    virtual std::optional<QStringList> files(const QString& folder, const QStringList& patterns,
                                             UnlistedFiles* unlisted = nullptr) const = 0;
    // Names of the subfolders of `folder`, sorted without regard to case.
    virtual std::optional<QStringList> subfolders(const QString& folder) const = 0;
    virtual QList<Volume> volumes() const = 0;
};

// Every platform service the core uses, handed in by the program or the driver.
struct Services
{
    MessageBoxService& messages;
    FolderPicker& folderPicker;
    Clipboard& clipboard;
    TimerService& timers;
    ScreenMetrics& screen;
    FileSystem& files;
    PictureLoader& pictures;
    EventPump& events;
    ModalHost& modal;
    ProgressService& progress;
    BackgroundWork& background;
    FileDialogs& fileDialogs;
    Printing& printing;
};

// The bundle of a service set: the desktop's Qt services, the driver's scripted ones, a
// test's quiet ones, each a struct whose members bear the names above. This is the one
// place a bundle is put together. `messages` answers message boxes in place of the set's
// own (tests and benchmarks of the desktop script them).
template <class Set> Services servicesOf(Set& set, MessageBoxService& messages)
{
    return Services{messages,       set.folderPicker, set.clipboard, set.timers, set.screen,
                    set.files,      set.pictures,     set.events,    set.modal,  set.progress,
                    set.background, set.fileDialogs,  set.printing};
}
template <class Set> Services servicesOf(Set& set)
{
    return servicesOf(set, set.messages);
}

} // namespace tavro
