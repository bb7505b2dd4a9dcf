/*
 * Binds what the windows show to a file and an undo history. After each outside event the windows
 * are captured into history_. Open, undo and redo apply a snapshot back to the windows. Reading
 * and writing go through readCollage and writeCollage. Encoded tile pictures are cached by image
 * cache key in encoded_, filled by background batches and by saves, so saving again does not
 * re-encode. Each new step restarts the autosave timer, and a tick writes the collage aside
 * together with the path of the user's file. startUp offers that copy back on the next start.
 */
#include "collage_document.h"

#include "base/side_by_side.h"
#include "collage/collage_windows.h"
#include "forms/gesture_composer.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "session/windows/tile_sharpening.h"
#include "text/fonts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tavro {
namespace {

// Kept in the application's autosave folder. It exists while there are unsaved changes, and
// closing leaves it behind when the collage is still modified.
const QString AutoSaveName = QStringLiteral("autosave.tavro");
// Missing photos named one by one in the message; the rest are counted.
constexpr int MissingNamed = 20;

// A path already ending in the collage suffix, in any letter case, is kept as it is. Otherwise the
// suffix is appended, so "album.txt" becomes "album.txt.<suffix>".
QString withSuffix(const QString& path)
{
    if (QFileInfo(path).suffix().compare(CollageSuffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + u'.' + CollageSuffix;
}

// Builds a file dialog request filtered to collage files and starting in `folder`.
FileChoice collageChoice(FileChoice::Purpose purpose, const QString& title, const QString& folder)
{
    FileChoice choice;
    choice.purpose = purpose;
    choice.title = title;
    choice.filterName = QStringLiteral("組写真");
    choice.patterns = {QStringLiteral("*.") + CollageSuffix};
    choice.folder = folder;
    return choice;
}

// Placing lets pending events run: what would replace the tiles under it waits.
bool placementRunning(const Application& app)
{
    return app.isRunning(LongCommand::Placement);
}

} // namespace

void CollageDocument::startUp()
{
    // Nothing runs when the program ended during start-up.
    if (app_.hasEnded())
        return;
    started_ = true;
    // The history begins at what the windows show now, so undo never goes back past start-up.
    history_.reset(captureCollage(app_));
    // Changes made during start-up are treated as already seen and are not recorded as a step.
    seenChanges_ = app_.changeCount();
    lastFolder_ = app_.services().files.currentDirectory();
    refresh();

    const QString kept = autoSavePath();
    // The offer appears only when an autosave folder is set and a kept copy is there.
    if (!kept.isEmpty() && app_.services().files.exists(kept)) {
        const int answer =
            app_.message(QStringLiteral("前回保存されなかった組写真があります。復元しますか。"),
                         QString(), MessageButtons::YesNoCancel);
        if (answer == AnswerYes) {
            // openFile leaves the history unmodified and path_ set to the autosave file.
            // markModified keeps the restored state unsaved. path_ is then switched to the user's
            // file the copy was kept for, which is empty when that file was never saved, so that
            // Save writes there and not over the autosave.
            if (openFile(kept)) {
                history_.markModified();
                path_ = restoredOrigin_;
                lastFolder_ = path_.isEmpty() ? app_.services().files.currentDirectory()
                                              : QFileInfo(path_).absolutePath();
                refresh();
            }
        } else if (answer == AnswerNo) {
            // Only No discards the copy. Cancel leaves it on disk for now.
            removeAutoSave();
        }
    }
    // The collage named on the command line replaces a restored one only after that one is saved
    // or discarded.
    if (!app_.startCollage().isEmpty() && askToSaveChanges())
        openFile(app_.startCollage());
}

void CollageDocument::closing()
{
    // Closing one window closes the others: the collage is kept aside once.
    if (!started_ || closed_)
        return;
    // Marked first, so that a second window's close returns at the guard above.
    closed_ = true;
    // Stops the timer so that no tick runs after closing.
    stopAutoSave();
    // With unsaved changes the copy is written now, without waiting for the timer.
    if (history_.isModified())
        autoSaveTick();
    else
        removeAutoSave();
}

void CollageDocument::eventEnded()
{
    // refresh needs both windows loaded, so nothing is recorded before they are.
    if (!started_ || app_.hasEnded() || !app_.isLoaded(1) || !app_.isLoaded(2))
        return;
    // No change has been counted since the last step or refresh, so there is nothing to record.
    if (app_.changeCount() == seenChanges_)
        return;
    // A drag is one step, taken when the last button comes up.
    if (app_.gestures().heldButtons() != 0 || app_.gestures().isDragging())
        return;
    // Only when history_ takes a new step are background encoding and the autosave timer started.
    if (history_.record(captureCollage(app_)))
        stepTaken();
    refresh();
}

void CollageDocument::open()
{
    // Nothing opens while tiles are being placed, or when the user cancels the save prompt or the
    // save fails.
    if (placementRunning(app_) || !askToSaveChanges())
        return;
    const QString path = app_.services().fileDialogs.chooseFile(
        collageChoice(FileChoice::Purpose::Open, QStringLiteral("組写真を開く"), lastFolder_));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    openFile(path);
}

bool CollageDocument::openFile(const QString& path)
{
    FileSystem& files = app_.services().files;
    const QString file = files.absolute(path);
    const CollageLimits limits;
    ReadCollage read;
    try {
        const auto size = files.size(file);
        // An empty optional means the file is missing.
        if (!size)
            throw CollageFileError(QStringLiteral("ファイルがありません。"));
        // Checked before reading, so an oversized file is never loaded into memory. readCollage
        // checks the size again.
        if (*size > limits.fileBytes)
            throw CollageFileError(QStringLiteral("ファイルが大きすぎます。"));
        const auto bytes = files.readAll(file);
        if (!bytes)
            throw CollageFileError(QStringLiteral("ファイルを読めません。"));
        // Validation and picture decoding run under the progress display. Every failure arrives as
        // a CollageFileError.
        app_.services().progress.run(QStringLiteral("組写真を開いています..."),
                                     [&] { read = readCollage(*bytes, limits); });
    } catch (const CollageFileError& error) {
        // A file that cannot be read or parsed is reported with its path and reason, and the
        // windows stay as they were.
        app_.message(QStringLiteral("組写真 %1 を開けません。\n%2")
                         .arg(QDir::toNativeSeparators(file), error.reason()));
        return false;
    }

    // Photos are looked for beside the collage first, then where they were.
    const QDir folder = QFileInfo(file).absoluteDir();
    QStringList missing;
    std::unordered_map<QString, PhotoFile> known;
    std::unordered_map<qint64, QByteArray> encoded;
    for (size_t i = 0; i < read.collage.tiles.size(); ++i) {
        CollageTile& tile = read.collage.tiles[i];
        PhotoFile& photo = tile.photo;
        QString found;
        // The relative path is resolved against the collage's own folder and cleaned, so
        // "../photos/a.jpg" resolves to the folder beside it.
        const QString relative = photo.relativePath.isEmpty()
                                     ? QString()
                                     : QDir::cleanPath(folder.filePath(photo.relativePath));
        // The copy beside the collage wins, so a collage moved together with its photos still
        // finds them. Directories are never taken for photos.
        if (!relative.isEmpty() && files.exists(relative) && !files.isDirectory(relative))
            found = relative;
        else if (!photo.absolutePath.isEmpty() && files.exists(photo.absolutePath) &&
                 !files.isDirectory(photo.absolutePath))
            found = photo.absolutePath;
        else if (!photo.absolutePath.isEmpty())
            missing.append(QDir::toNativeSeparators(photo.absolutePath));
        if (!found.isEmpty())
            photo.absolutePath = found;
        if (!tile.picture.compact().isNull()) {
            // Compact pictures are rebuilt so their source is the resolved path.
            tile.picture =
                Picture::fromCompact(tile.picture.compact(), photo.naturalSize, photo.absolutePath);
        } else if (!tile.picture.isNull()) {
            tile.picture =
                Picture::fromFile(tile.picture.image(), photo.naturalSize, photo.absolutePath);
            // The bytes this picture was read from are remembered, so saving it again reuses them
            // instead of encoding. storedBytes runs parallel to tiles.
            encoded[tile.picture.image().cacheKey()] = read.storedBytes[i];
        }
        // Keyed by the resolved path. photoFileOf falls back on this entry when a photo cannot be
        // examined on disk.
        known[photo.absolutePath] = photo;
    }
    // When the collage cannot be shown, no document state has changed yet.
    if (!show(read.collage, file))
        return false;
    // The sheet window shows what was opened, as placing tiles shows it.
    if (!read.collage.tiles.empty())
        app_.sheetWindow().show();
    // Tiles stored for a plainer screen than this one are decoded again for it.
    sharpenPlacedTiles(app_);
    // The document state is replaced only after the collage was shown. The history restarts at the
    // opened collage, unmodified.
    encoded_ = std::move(encoded);
    knownPhotos_ = std::move(known);
    restoredOrigin_ = read.origin;
    path_ = file;
    lastFolder_ = folder.absolutePath();
    history_.reset(captureCollage(app_));
    seenChanges_ = app_.changeCount();
    stopAutoSave();
    refresh();
    if (!missing.isEmpty()) {
        // For example, 25 missing photos give 20 names and one more line counting 5.
        QStringList named = missing.mid(0, MissingNamed);
        if (missing.size() > MissingNamed)
            named.append(QStringLiteral("ほか %1 枚").arg(missing.size() - MissingNamed));
        app_.message(
            QStringLiteral("次の写真が見つかりません。保存されていた縮小画像を表示します。\n") +
            named.join(u'\n'));
    }
    return true;
}

bool CollageDocument::show(const Collage& collage, const QString& file)
{
    const auto refuse = [&](const QString& reason) {
        app_.message(QStringLiteral("組写真 %1 を開けません。\n%2")
                         .arg(QDir::toNativeSeparators(file), reason));
        return false;
    };
    // Fonts are checked for the title, the caption template and every caption before anything is
    // applied. An unknown font refuses the whole file.
    std::vector<const LabelLook*> looks{&collage.title, &collage.captionTemplate};
    for (const CollageCaption& caption : collage.captions)
        looks.push_back(&caption.look);
    for (const LabelLook* look : looks) {
        if (!FontCatalog::exists(look->font.name))
            return refuse(QStringLiteral("書体「%1」がありません。").arg(look->font.name));
    }
    // Whatever else the windows refuse puts back what they showed.
    const Collage before = captureCollage(app_);
    try {
        applyCollage(app_, collage);
        return true;
    } catch (const PlatformError& error) {
        // The windows get back the state they showed before, and the platform's message is passed
        // on as the reason.
        applyCollage(app_, before);
        return refuse(QString::fromStdString(error.what()));
    }
}

bool CollageDocument::save()
{
    // A collage never saved asks for a name first.
    if (path_.isEmpty())
        return saveAs();
    return writeTo(path_);
}

bool CollageDocument::saveAs()
{
    FileChoice choice = collageChoice(FileChoice::Purpose::Save,
                                      QStringLiteral("組写真に名前を付けて保存"), lastFolder_);
    choice.suggestedName =
        path_.isEmpty() ? QStringLiteral("組写真.") + CollageSuffix : QFileInfo(path_).fileName();
    const QString chosen = app_.services().fileDialogs.chooseFile(choice);
    if (chosen.isEmpty())
        return false;
    // An empty choice means the dialog was cancelled. A chosen name without the suffix gets it.
    return writeTo(withSuffix(app_.services().files.absolute(chosen)));
}

bool CollageDocument::writeTo(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Records pending changes as a step first, so the snapshot written and the state markSaved
    // marks are the same.
    if (history_.record(captureCollage(app_)))
        stepTaken();
    // Made ready here; encoded and written away from the windows, touching nothing else.
    FileContents contents = fileContents(folder, QString());
    QString error;
    bool written = false;
    app_.services().progress.run(QStringLiteral("組写真を保存しています..."), [&] {
        // bytes() encodes the pictures not yet encoded and builds the file, both inside the
        // progress display, before the atomic write.
        written = app_.services().files.writeAtomically(path, contents.bytes(), &error);
    });
    // Kept even when the write fails, so a retry does not encode again. Pictures no longer on the
    // sheet drop out of the cache here.
    encoded_ = std::move(contents.encoded);
    if (!written) {
        app_.message(QStringLiteral("組写真 %1 を保存できません。\n%2")
                         .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    path_ = path;
    lastFolder_ = folder;
    history_.markSaved();
    stopAutoSave();
    // Nothing is unsaved now, so the kept copy goes as well.
    removeAutoSave();
    refresh();
    return true;
}

CollageDocument::FileContents CollageDocument::fileContents(const QString& folder,
                                                            const QString& origin) const
{
    // A copy of the current snapshot. Its pictures are shared with the history, not duplicated.
    FileContents contents{history_.current(), origin, {}, {}};
    for (CollageTile& tile : contents.collage.tiles) {
        // Photo details are recomputed for the target folder, so the relative paths point from
        // where this file will be.
        tile.photo = photoFileOf(tile.picture, folder);
        // A compact picture is written as the bytes it keeps.
        if (tile.picture.isNull() || !tile.picture.compact().isNull())
            continue;
        const QImage image = tile.picture.image();
        // One entry per image cache key, so an image shared by several tiles is encoded once.
        auto [entry, added] = contents.encoded.try_emplace(image.cacheKey());
        if (!added)
            continue;
        // Reused from the cache when present. Otherwise it is queued, and its entry stays empty
        // until bytes() fills it.
        if (auto known = encoded_.find(image.cacheKey()); known != encoded_.end())
            entry->second = known->second;
        else
            contents.toEncode.push_back(image);
    }
    return contents;
}

QByteArray CollageDocument::FileContents::bytes()
{
    // Pictures not encoded before are encoded side by side.
    // Encoding a tile picture takes a few milliseconds: threads only for many of them.
    runSideBySide(toEncode.size(), 16, [&](size_t i) {
        // Every key was added in fileContents, and each queued image is unique, so at() never
        // throws. Each thread writes a different existing entry, and the map is never rehashed.
        encoded.at(toEncode[i].cacheKey()) = encodeTilePicture(toEncode[i]);
    });
    // The lookup writeCollage uses to get each non-compact picture's bytes.
    return writeCollage(
        collage, [&](const QImage& image) { return encoded.at(image.cacheKey()); }, origin);
}

PhotoFile CollageDocument::photoFileOf(const Picture& picture, const QString& folder) const
{
    PhotoFile photo;
    // A tile without a picture gets the default record: no paths and a size of -1.
    if (picture.isNull())
        return photo;
    const FileSystem& files = app_.services().files;
    photo.absolutePath = files.absolute(picture.source());
    photo.naturalSize = picture.naturalSize();
    const auto size = files.size(photo.absolutePath);
    const auto modified = files.lastModified(photo.absolutePath);
    // Current size and time come from disk. A photo that cannot be examined takes what the opened
    // file said of it. When it is unknown there as well, the size stays -1 and the time 0.
    if (size && modified) {
        photo.size = *size;
        photo.modifiedMs = modified->toMSecsSinceEpoch();
    } else if (auto known = knownPhotos_.find(photo.absolutePath); known != knownPhotos_.end()) {
        photo.size = known->second.size;
        photo.modifiedMs = known->second.modifiedMs;
    }
    // Computed even for missing photos, so the file still records where each one was relative to
    // the collage.
    photo.relativePath = QDir(folder).relativeFilePath(photo.absolutePath);
    return photo;
}

bool CollageDocument::askToSaveChanges()
{
    // The caller may go on when nothing is unsaved, when Yes is answered and the save succeeds, or
    // when No is answered. Cancel, or a failed save, stops it.
    if (!history_.isModified())
        return true;
    const int answer =
        app_.message(QStringLiteral("現在の組写真は保存されていません。保存しますか。"), QString(),
                     MessageButtons::YesNoCancel);
    if (answer == AnswerYes)
        return save();
    return answer == AnswerNo;
}

void CollageDocument::undo()
{
    if (placementRunning(app_) || !history_.canUndo())
        return;
    // Applying the snapshot changes the windows, and the change count moves with them.
    applyCollage(app_, history_.undo());
    // Marks those changes as seen, so eventEnded does not record the undo itself as a new step.
    seenChanges_ = app_.changeCount();
    stepTaken();
    refresh();
}

void CollageDocument::redo()
{
    if (placementRunning(app_) || !history_.canRedo())
        return;
    applyCollage(app_, history_.redo());
    seenChanges_ = app_.changeCount();
    stepTaken();
    refresh();
}

void CollageDocument::encodeAhead()
{
    // Only one batch runs at a time. The completion calls this method again for whatever came in
    // meanwhile.
    if (encodingAhead_)
        return;
    std::vector<QImage> images;
    for (const CollageTile& tile : history_.current().tiles) {
        // Candidates are full pictures that are neither compact nor already in the cache.
        if (!tile.picture.isNull() && tile.picture.compact().isNull() &&
            !encoded_.count(tile.picture.image().cacheKey()))
            images.push_back(tile.picture.image());
    }
    if (images.empty())
        return;
    // After whatever the screen waits for; the pictures are shared, never changed.
    constexpr int AfterRenditions = -1;
    encodingAhead_ = true;
    // Shared by the worker and the completion, so the results outlive this call. The worker fills
    // slots by index, and the completion moves them into the cache.
    auto encoded = std::make_shared<std::vector<QByteArray>>(images.size());
    app_.services().background.run(
        AfterRenditions,
        [images, encoded] {
            for (size_t i = 0; i < images.size(); ++i)
                (*encoded)[i] = encodeTilePicture(images[i]);
        },
        [this, images, encoded] {
            for (size_t i = 0; i < images.size(); ++i)
                encoded_.try_emplace(images[i].cacheKey(), std::move((*encoded)[i]));
            encodingAhead_ = false;
            // Runs again for tiles placed meanwhile. It stops once no picture is left to encode.
            encodeAhead(); // what was placed meanwhile
        });
}

void CollageDocument::stepTaken()
{
    encodeAhead();
    // Without an autosave folder, no timer is started.
    if (autoSavePath().isEmpty())
        return;
    // Restarted: the collage is saved aside a while after its last change.
    TimerControl& timer = app_.mainWindow().AutoSave;
    // Disabling and enabling again starts the countdown from zero, so that quick successive steps
    // postpone the tick.
    timer.setEnabled(false);
    timer.setEnabled(true);
}

void CollageDocument::stopAutoSave()
{
    if (app_.isLoaded(1))
        app_.mainWindow().AutoSave.setEnabled(false);
}

void CollageDocument::autoSaveTick()
{
    // One tick per countdown. The next step starts it again.
    stopAutoSave();
    const QString path = autoSavePath();
    if (path.isEmpty())
        return;
    // With no unsaved changes, a kept copy is not refreshed but removed.
    if (!history_.isModified()) {
        removeAutoSave();
        return;
    }
    FileSystem& files = app_.services().files;
    QString error;
    // The origin is the user's file, so a restore knows where to save. Relative photo paths are
    // taken from the autosave folder.
    FileContents contents = fileContents(QFileInfo(path).absolutePath(), path_);
    // The folder is made first. If that fails, no write is tried.
    const bool written = files.makeFolder(QFileInfo(path).absolutePath()) &&
                         files.writeAtomically(path, contents.bytes(), &error);
    encoded_ = std::move(contents.encoded);
    // A failed autosave only logs a warning and never interrupts the user.
    if (!written)
        qWarning("tavro: the collage could not be kept aside in %s: %s", qPrintable(path),
                 qPrintable(error));
}

QString CollageDocument::autoSavePath() const
{
    const QString folder = app_.autoSaveFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(AutoSaveName);
}

void CollageDocument::removeAutoSave()
{
    const QString path = autoSavePath();
    if (!path.isEmpty())
        QFile::remove(path);
}

void CollageDocument::refresh()
{
    if (!app_.isLoaded(1) || !app_.isLoaded(2))
        return;
    MainWindow& main = app_.mainWindow();
    MenuItem& undo = main.menuItem(QStringLiteral("undo1"));
    MenuItem& redo = main.menuItem(QStringLiteral("redo1"));
    // The step name follows in full-width brackets when there is one. Otherwise the bare caption
    // is used.
    const auto named = [](const char* action, const QString& step) {
        const QString caption = QString::fromUtf8(action);
        return step.isEmpty() ? caption : QStringLiteral("%1（%2）").arg(caption, step);
    };
    const QString undoCaption = named("元に戻す", history_.undoName());
    const QString redoCaption = named("やり直し", history_.redoName());
    // Captions and states are set only when they differ, so unchanged menus are not touched.
    if (undo.caption() != undoCaption)
        undo.setCaption(undoCaption);
    if (redo.caption() != redoCaption)
        redo.setCaption(redoCaption);
    if (undo.isEnabled() != history_.canUndo())
        undo.setEnabled(history_.canUndo());
    if (redo.isEnabled() != history_.canRedo())
        redo.setEnabled(history_.canRedo());

    SheetWindow& sheet = app_.sheetWindow();
    QString caption = sheet.designedCaption();
    if (!path_.isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(path_).completeBaseName();
    // The asterisk marks unsaved changes.
    if (history_.isModified())
        caption += QStringLiteral(" *");
    if (sheet.caption() != caption)
        sheet.setCaption(caption);
    // The changes refresh just made to menus and the caption count as seen, so they are not
    // recorded as a step.
    seenChanges_ = app_.changeCount();
}

} // namespace tavro
