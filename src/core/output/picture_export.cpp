#include "picture_export.h"

#include "base/errors.h"
#include "output/picture_file_format.h"
#include "output/picture_saving.h"
#include "output/save_target.h"
#include "output/sheet_capture.h"
#include "output/viewer_picture.h"
#include "session/application.h"
#include "session/pending_events.h"
#include "session/windows/album_surface_window.h"
#include "session/windows/save_name_dialog.h"
#include "session/windows/sheet_window.h"

namespace tavro {
namespace {

const QString SavedMessage = QStringLiteral("  に保存が完了しました。");
// Only a bitmap is large enough to be worth converting.
const QString BitmapAdvice = QStringLiteral("大きなファイルですので，汎用のファイル変換ソフト等で，"
                                            "小さなファイルに変換されることをお勧めします。");

void sayHowSavingWent(Application& app, const QString& target, const SaveOutcome& outcome)
{
    if (!outcome.pictureProblem.isEmpty())
        app.message(outcome.pictureProblem + QStringLiteral("\n保存を中止します。"),
                    QStringLiteral("メッセージ"));
    else if (outcome.saved)
        app.message(target + SavedMessage +
                    (namesCompressedFile(target) ? QString() : BitmapAdvice));
    else // a reason the name has no part in follows the sentence the user knows
        app.message(QStringLiteral("保存フィルの指定が不正です。保存を中止します。") +
                    (outcome.writeProblem.isEmpty() ? QString() : u'\n' + outcome.writeProblem));
}

// The dialog's waiting text shows, without its button, until its timer hides it.
void showWaitingPhase(Application& app)
{
    SaveNameDialog& dialog = app.saveNameDialog();
    dialog.Label5.setVisible(true);
    dialog.Command1.setVisible(false);
    dialog.Timer1.setEnabled(true);
    dialog.showModal();
    if (app.isLoaded(8))
        app.saveNameDialog().Timer1.setEnabled(false);
}

} // namespace

void exportSheet(Application& app)
{
    const auto target = askSaveTarget(
        app, QStringLiteral(
                 "一覧画像表示をBMP形式で保存します。 "
                 "保存先のフォルダーを指定した後にファイル名を入力してださい。\n"
                 "   ファイル名指定例  gr3.bmp 。\n"
                 "   なお，日本語入力FEPツールバーが画像の上にあると，その部分は空白になります"
                 "ので，予め日本語入力FEPツールバーはタスクバー内に隠すことをお勧めします。 "));
    if (!target)
        return;
    showWaitingPhase(app);
    if (app.hasEnded())
        return;
    app.sheetWindow().bringToFront();
    bool running = true;
    try {
        running = captureSheet(app, CaptureVariant::SheetExport);
    } catch (const PlatformError&) {
        // The album surface stays empty: saving says that it failed.
    }
    if (!running || !letEventsRunTwice(app, 2))
        return;
    app.unload(8);

    const Picture album = app.albumSurface().Picture1.picture();
    SaveOutcome outcome;
    if (!album.isNull())
        outcome = savePictureFile(
            app, [&app, album] { return fullResolution(app, album); }, *target);
    if (!letEventsRunTwice(app, 2))
        return;
    sayHowSavingWent(app, *target, outcome);
}

void exportViewerPicture(Application& app)
{
    if (!hasViewerPicture(app))
        return;
    const auto target = askSaveTarget(
        app, QStringLiteral("一枚画像表示の画像をBMP形式で保存します。 "
                            "保存先のフォルダーを指定した後にファイル名を入力してださい。\n"
                            "   ファイル名指定例  gr3.bmp  "));
    // The picture shown now: a slideshow may have moved on while the dialogs were open.
    if (!target || !hasViewerPicture(app))
        return;
    const Picture picture = viewerPicture(app);
    const SaveOutcome outcome = savePictureFile(
        app, [&app, picture] { return fullResolution(app, picture); }, *target);
    sayHowSavingWent(app, *target, outcome);
}

} // namespace tavro
