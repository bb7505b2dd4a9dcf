#include "placement.h"

#include "base/device_pixels.h"
#include "codecs/picture_loader.h"
#include "session/application.h"
#include "session/folders.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "session/windows/tile_sharpening.h"
#include "sheet/caption_text.h"
#include "sheet/placement_geometry.h"

#include <QDir>

#include <optional>

namespace tavro {
namespace {

const QString MessageTitle = QStringLiteral("メッセージ");

TileBox boxOf(const Control& control)
{
    return {control.left(), control.top(), control.width(), control.height()};
}

// One press of "選択決定": the files selected at the press, placed one by one.
class PlacementRun
{
public:
    explicit PlacementRun(Application& app)
        : app_(app), main_(app.mainWindow()), sheet_(app.sheetWindow()), mainId_(main_.id()),
          sheetId_(sheet_.id())
    {
    }

    void run(const QList<PlacementFile>& files);

private:
    std::optional<PlacementRules> readRules();
    QSize displaySize(const PlacementRules& rules) const;
    std::optional<Picture> loadPicture(const QString& fullPath, QSize displaySize);
    void placeFile(const PlacementFile& file, const QString& fullPath, const PlacementRules& rules);
    void makeTile(const PlacementFile& file, const QString& fullPath, const Picture& picture,
                  const PlacementRules& rules);
    void showLastPlaced(const PlacementFile& file);
    void makeCaption(int k, const TileBox& tile, const QString& name, const QString& fullPath);
    TileBox previousTile(int k) const;
    bool windowsStillOpen() const;
    void bringSheetForward();

    Application& app_;
    MainWindow& main_;
    SheetWindow& sheet_;
    const ObjectId mainId_;
    const ObjectId sheetId_;
};

void PlacementRun::run(const QList<PlacementFile>& files)
{
    if (files.isEmpty()) {
        bringSheetForward();
        return;
    }
    const auto firstRules = readRules();
    if (!firstRules)
        return;

    QStringList paths;
    for (const PlacementFile& file : files)
        paths.append(fileInFolder(file.folder, file.name));
    PictureLoader& loader = app_.services().pictures;
    loader.prefetch(paths, displaySize(*firstRules));
    struct CancelPrefetch
    {
        PictureLoader& loader;
        ~CancelPrefetch() { loader.cancelPrefetch(); }
    } cancelOnExit{loader};

    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto rules = readRules(); // the boxes may be edited while a run goes on
        if (!rules)
            return;
        if (main_.maxid >= MaxTileIndex) {
            app_.message(QStringLiteral("これ以上画像を配置できません。"), MessageTitle);
            return;
        }
        placeFile(files[i], paths[i], *rules);
        // A long run keeps the windows live; the user may even close them meanwhile.
        app_.services().events.processPendingEvents();
        if (!windowsStillOpen())
            return;
    }
    bringSheetForward();
}

std::optional<PlacementRules> PlacementRun::readRules()
{
    const auto width = cellSideFromText(main_.Text1.text());
    if (!width) {
        app_.message(QStringLiteral("横（セル幅）の値が正の数値ではありません。"), MessageTitle);
        return std::nullopt;
    }
    const auto height = cellSideFromText(main_.Text2.text());
    if (!height) {
        app_.message(QStringLiteral("縦（セル高さ）の値が正の数値ではありません。"), MessageTitle);
        return std::nullopt;
    }
    const Module1& module = app_.module();
    PlacementRules rules;
    rules.cellWidth = *width;
    rules.cellHeight = *height;
    rules.spacingMode = main_.kankaku;
    rules.rowLimit = main_.sw;
    rules.xgap = module.xgap;
    rules.ygap = module.ygap;
    rules.screenHeight = app_.services().screen.geometry().heightTwips();
    return rules;
}

QSize PlacementRun::displaySize(const PlacementRules& rules) const
{
    const ScreenGeometry screen = app_.services().screen.geometry();
    // Decoded for the screen's own pixels, so that a tile is as sharp as the text.
    return devicePixels(tileDisplaySize(rules, screen.twipsPerPixelX, screen.twipsPerPixelY),
                        app_.devicePixelRatio());
}

std::optional<Picture> PlacementRun::loadPicture(const QString& fullPath, QSize displaySize)
{
    PictureLoadResult result = app_.services().pictures.load(fullPath, displaySize);
    QString reason;
    if (const auto* error = std::get_if<PictureLoadError>(&result))
        reason = error->reason;
    else if (const Picture& picture = std::get<Picture>(result);
             picture.isNull() || picture.naturalSize().isEmpty())
        reason = load_error::notAPicture(); // no aspect to lay a tile out by
    else
        return picture;
    app_.message(QStringLiteral("画像を読み込めません。\n%1\n%2").arg(fullPath, reason),
                 MessageTitle);
    return std::nullopt;
}

void PlacementRun::placeFile(const PlacementFile& file, const QString& fullPath,
                             const PlacementRules& rules)
{
    // Decoded before anything of the tile is made, so a bad file leaves nothing behind;
    // with confirmation the preview and the tile share the one decoded picture.
    if (main_.Check2.isTicked()) {
        main_.show();
        const auto picture = loadPicture(fullPath, displaySize(rules));
        if (!picture)
            return;
        applyPreviewFit(main_.Imagex0, *picture);
        if (app_.message(QStringLiteral("この画像を一覧表示しますか。"), QStringLiteral("PREVIEW"),
                         MessageButtons::OkCancel) != AnswerOk)
            return;
        makeTile(file, fullPath, *picture, rules);
        return;
    }
    if (const auto picture = loadPicture(fullPath, displaySize(rules)))
        makeTile(file, fullPath, *picture, rules);
}

void PlacementRun::makeTile(const PlacementFile& file, const QString& fullPath,
                            const Picture& picture, const PlacementRules& rules)
{
    sheet_.show();
    const int k = main_.maxid + 1;
    showLastPlaced(file);

    ImageElement& tile = sheet_.createTile(k);
    main_.maxid = static_cast<int16_t>(k);
    tile.setWidth(static_cast<float>(rules.cellWidth));
    tile.setHeight(static_cast<float>(rules.cellHeight));
    sheet_.Imagex0.setTop(app_.module().topmargin);
    main_.Label6.setCaption(fullPath);
    tile.setPicture(picture);

    const TilePlacement placed = placeTile(rules, picture.aspectRatio(), previousTile(k),
                                           boxOf(sheet_.Imagex0), main_.maxtop);
    tile.setGeometry(placed.tile.left, placed.tile.top, placed.tile.width, placed.tile.height);
    main_.maxtop = placed.maxtop;
    sheet_.Picture1.setHeight(placed.sheetHeight);
    tile.setVisible(true);

    if (main_.labelno != 0)
        makeCaption(k, placed.tile, file.name, fullPath);
    main_.Label7.setCaption(QString::number(k));
}

void PlacementRun::showLastPlaced(const PlacementFile& file)
{
    // Label4 shows the lists' folder (empty until they first move) and Label5 the name
    // after it. A file from another folder (dropped from a file manager) shows its own
    // folder there, so that the two read as its path; a file of the lists then brings
    // their folder back.
    const QString folder = folderWithoutSeparator(file.folder);
    const QString shown = main_.Label4.caption();
    const bool inLists = QDir::cleanPath(file.folder) == QDir::cleanPath(main_.File1.path());
    if (shown != folder && !(inLists && shown.isEmpty()))
        main_.Label4.setCaption(folder);
    main_.Label5.setCaption(u'/' + file.name);
    main_.keepNameBesideFolder();
    main_.Label5.setHeight(main_.Label4.height());
}

void PlacementRun::makeCaption(int k, const TileBox& tile, const QString& name,
                               const QString& fullPath)
{
    const auto kind = static_cast<CaptionKind>(main_.labelno);
    CaptionSource source{name, fullPath, std::nullopt, std::nullopt, k};
    const FileSystem& files = app_.services().files;
    if (kind == CaptionKind::FileDate)
        source.modified = files.lastModified(fullPath);
    if (kind == CaptionKind::FileSize)
        source.bytes = files.size(fullPath);

    Label& caption = sheet_.createCaption(k);
    const Module1& module = app_.module();
    caption.move(tile.left + module.midasix, tile.top + module.midasiy);
    caption.setCaption(captionText(kind, source));
    caption.bringToFront();
    caption.setVisible(true);
    sheet_.setWindowState(WindowState::Normal);
    if (main_.menuItem(QStringLiteral("al11"), 0).isChecked())
        sheet_.Label1.setVisible(true);
}

TileBox PlacementRun::previousTile(int k) const
{
    // Tile k - 1 always exists (the last tile cannot be deleted); should it be gone,
    // the nearest one before it stands in.
    const std::vector<ImageElement*> before = sheet_.Imagex.elementsBetween(1, k - 1);
    return boxOf(before.empty() ? sheet_.Imagex0 : *before.back());
}

bool PlacementRun::windowsStillOpen() const
{
    return !app_.hasEnded() && app_.loadedFormById(mainId_) && app_.loadedFormById(sheetId_);
}

void PlacementRun::bringSheetForward()
{
    sheet_.setWindowState(WindowState::Normal);
    sheet_.bringToFront();
}

} // namespace

void placeSelectedFiles(Application& app)
{
    const FileList& list = app.mainWindow().File1;
    QList<PlacementFile> files;
    for (int index : list.selected())
        files.append({list.path(), list.items().at(index)});
    placeFiles(app, files);
}

bool placeFiles(Application& app, const QList<PlacementFile>& files)
{
    // Pending events let the user press "選択決定" again or drop files in the middle of
    // a run, which starts no second one.
    const bool ran =
        app.runExclusive(LongCommand::Placement, [&app, &files] { PlacementRun(app).run(files); });
    // A drawing is placed at most at its natural size: on a scaled screen it is played
    // at the screen's pixels beside.
    if (ran)
        sharpenPlacedTiles(app);
    return ran;
}

void applyPreviewFit(ImageElement& preview, const Picture& picture)
{
    preview.setPicture(picture);
    const double aspect = picture.aspectRatio();
    if (aspect <= 0)
        return; // an empty picture has no shape to fit
    const QSizeF box = previewFitTwips(aspect);
    preview.setWidth(box.width());
    preview.setHeight(box.height());
}

} // namespace tavro
