#include "album_rendering.h"

#include "base/errors.h"
#include "output/sheet_capture.h"
#include "session/application.h"
#include "session/pending_events.h"
#include "session/windows/album_surface_window.h"
#include "session/windows/display_box.h"
#include "session/windows/sheet_window.h"
#include "session/windows/title_dialog.h"
#include "session/windows/viewer_window.h"

namespace tavro {
namespace {

// The title as the dialog left it; an empty title hides it. False when pending events
// ended the program.
bool applyTitle(Application& app)
{
    const TitleDialog& dialog = app.titleDialog(); // loaded anew if its close box dropped it
    SheetWindow& sheet = app.sheetWindow();
    Label& title = sheet.Label1;
    const QString text = dialog.Text1.text();
    if (text.isEmpty()) {
        title.setVisible(false);
        return true;
    }
    title.setCaption(text);
    dialog.applyFontTo(title);
    // Centred on the window, not on the sheet; the title has sized itself to its text.
    title.setLeft(roundHalfEven((sheet.width() - title.width()) / 2));
    if (!letEventsRunTwice(app, 2))
        return false;
    app.sheetWindow().Label1.setVisible(true);
    return true;
}

bool confirmTitle(Application& app)
{
    app.sheetWindow().bringToFront();
    return app.message(QStringLiteral("このアルバム題名でOKですか。また，日本語入力IMEが表示さ"
                                      "れる場合は，その部分の画像が取り込めません。このまま先に"
                                      "進みますか。\n"
                                      "◆◆ アルバム化は数分程度かかることもありますのでOKをクリッ"
                                      "ク後，◆◆ \n"
                                      "◆◆そのまま完了までお待ちください。                       "
                                      "             ◆◆"),
                       QStringLiteral("確認"), MessageButtons::OkCancel) == AnswerOk;
}

// The album in the viewer, at its natural size and centred. False when pending events
// ended the program.
bool showAlbum(Application& app)
{
    const Picture album = app.albumSurface().Picture1.picture();
    if (album.isNull())
        throw PlatformError(QStringLiteral("the album surface holds no picture"));
    placeRealSize(app, album, false);
    if (!letEventsRunTwice(app, 2))
        return false;
    ViewerWindow& viewer = app.viewer();
    placeNumberLabel(viewer);
    showViewer(viewer);
    return true;
}

} // namespace

void renderAlbum(Application& app)
{
    app.message(QStringLiteral(
        "これから一覧画像をアルバム化（一枚画像表示に）します。アルバム題名等を入力できます。"
        "なお，日本語入力FEPツールバーが画像の上にあると，その部分は空白になりますので，予め日本"
        "語入力FEPツールバーはタスクバー内に隠すことをお勧めします。"));
    // Setting the text loads the dialog on first use.
    app.titleDialog().Text1.setText(app.sheetWindow().Label1.caption());
    app.titleDialog().showModal();
    if (app.hasEnded())
        return;
    try {
        if (!applyTitle(app) || !confirmTitle(app) || !letEventsRunTwice(app, 2))
            return;
        app.sheetWindow().bringToFront();
        if (!captureSheet(app, CaptureVariant::Album))
            return;
        if (app.module().titleshown == 0)
            app.sheetWindow().Label1.setVisible(false);
        if (!letEventsRunTwice(app, 2) || !showAlbum(app))
            return;
        app.message(
            QStringLiteral(" 一覧画像がアルバム化（一枚画像）されて一枚画像表示されました。"));
    } catch (const PlatformError&) {
        app.message(QStringLiteral(
            "指定フォントがないか。一覧画像が表示されていない等のエラーがありました。"));
    }
}

} // namespace tavro
