#pragma once

#include "collage/collage_file.h"
#include "collage/collage_history.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace tavro {

class Application;
class FileSystem;

// The collage as a document: the file it was opened from or saved to, its undo history
// and whether it has unsaved changes, the pictures' stored bytes, and the autosave. The
// program owns one; the commands of the file and edit menus and the autosave timer run
// here, and every outside event ends in `eventEnded`.
class CollageDocument
{
public:
    explicit CollageDocument(Application& app) : app_(app) {}

    // Start-up is over: the history starts, a collage left unsaved is offered back and
    // the collage named on the command line opens.
    void startUp();
    // The program closes: unsaved changes are kept aside for the next start, or what was
    // kept aside goes when there are none.
    void closing();
    // What the event changed becomes one step.
    void eventEnded();

    void open();
    // Opens `path` without asking for a file (the command line); false when it failed.
    bool openFile(const QString& path);
    bool save();
    bool saveAs();
    void undo();
    void redo();
    void autoSaveTick();

    const QString& path() const { return path_; }
    bool isModified() const { return history_.isModified(); }
    const CollageHistory& history() const { return history_; }

private:
    bool askToSaveChanges();
    bool writeTo(const QString& path);
    // What a file of the collage holds, gathered on the program's thread; `bytes()` may
    // run on any thread. The tile pictures encoded for it are all it keeps afterwards.
    struct FileContents
    {
        Collage collage;
        QString origin;
        std::unordered_map<qint64, QByteArray> encoded; // by image cache key
        std::vector<QImage> toEncode;
        QByteArray bytes();
    };
    FileContents fileContents(const QString& folder, const QString& origin) const;
    PhotoFile photoFileOf(const Picture& picture, const QString& folder) const;
    // Applies `collage`; a failure puts back what the windows showed and says why.
    bool show(const Collage& collage, const QString& file);
    void stepTaken();
    // Tile pictures not encoded yet are encoded in the background, one batch at a time,
    // so that a save finds them ready.
    void encodeAhead();
    void refresh();
    QString autoSavePath() const;
    void removeAutoSave();
    void stopAutoSave();

    Application& app_;
    CollageHistory history_;
    bool started_ = false;
    bool closed_ = false;
    bool encodingAhead_ = false;
    quint64 seenChanges_ = 0;
    QString path_;
    QString lastFolder_;
    // Encoded tile pictures by their image's cache key: saving again does not encode.
    std::unordered_map<qint64, QByteArray> encoded_;
    // The photo files the collage was opened with, by absolute path: a photo that is
    // missing keeps what the file said of it.
    std::unordered_map<QString, PhotoFile> knownPhotos_;
    // The user's file that the collage last opened was kept aside for.
    QString restoredOrigin_;
};

} // namespace tavro
