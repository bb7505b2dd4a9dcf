/*
 * Handles the caption menu commands: each ticks one item in its menu group, then applies the
 * choice to the sheet's captions or the album title. Changes that affect every caption go through
 * forEachCaption or forTemplateAndCaptions, which pass over missing captions. main.labelno records
 * which caption kind new tiles get. The module's titleshown tracks whether the title label is
 * shown. applyTitleDialog runs the title dialog and copies its result onto the sheet's Label1.
 */
#include "caption_menus.h"

#include "session/application.h"
#include "session/windows/caption_walk.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "session/windows/title_dialog.h"

namespace tavro {
namespace {

// Positions within the m11 menu group.
constexpr int HideAllCaptions = 6;
constexpr int FileNameCaption = 1;

// A failure to change the visibility is skipped, but titleshown is recorded in every case.
void setTitleShown(Application& app, bool shown)
{
    skipOnFailure([&] { app.sheetWindow().Label1.setVisible(shown); });
    app.module().titleshown = shown ? 1 : 0;
}

} // namespace

void chooseCaptionKind(Application& app, int index)
{
    MainWindow& main = app.mainWindow();
    main.tickOnly(QStringLiteral("m11"), index);
    main.labelno = static_cast<int16_t>(index);
    // Any other kind only changes the tick and labelno; existing captions keep their text.
    if (index != HideAllCaptions)
        return;
    forEachCaption(app, [](Label& caption) { caption.setVisible(false); });
    // Tiles placed from now on get no caption, while "全見出し非表示" keeps the tick.
    main.labelno = 0;
    main.tickOnly(QStringLiteral("al11"), 0);
    setTitleShown(app, false);
}

void showAllCaptions(Application& app)
{
    MainWindow& main = app.mainWindow();
    forEachCaption(app, [](Label& caption) { caption.setVisible(true); });
    // Only when "hide all" was ticked does the tick move to the file-name item, so the next tile
    // placed gets a file-name caption; otherwise labelno stays as it was.
    if (main.menuItem(QStringLiteral("m11"), HideAllCaptions).isChecked()) {
        main.tickOnly(QStringLiteral("m11"), FileNameCaption);
        main.labelno = FileNameCaption;
    }
    setTitleShown(app, true);
}

void chooseAlbumTitle(Application& app, int index)
{
    // Index 1 shows the title and index 0 hides it; index 2 opens the dialog without moving the
    // tick; any other index does nothing.
    if (index == 0 || index == 1) {
        app.mainWindow().tickOnly(QStringLiteral("al11"), index);
        setTitleShown(app, index == 1);
        return;
    }
    if (index == 2)
        applyTitleDialog(app);
}

void applyTitleDialog(Application& app)
{
    app.titleDialog().showModal();
    // Closing the dialog with its close box discarded it: reading it loads it afresh.
    TitleDialog& dialog = app.titleDialog();
    Label& title = app.sheetWindow().Label1;
    // The text is set before the font, so the new title text takes effect even when the font
    // fails.
    title.setCaption(dialog.Text1.text());
    try {
        dialog.applyFontTo(title);
    } catch (const PlatformError&) {
        app.message(QStringLiteral("指定フォントがありませんでした。"));
    }
}

void chooseCaptionBorder(Application& app, int index)
{
    app.mainWindow().tickOnly(QStringLiteral("m131"), index);
    // Index 0 gives a single border; any other index gives none.
    const BorderStyle style = index == 0 ? BorderStyle::Single : BorderStyle::None;
    forTemplateAndCaptions(app, [style](Label& caption) { caption.setBorderStyle(style); });
}

void chooseCaptionFontSize(Application& app, int index)
{
    app.mainWindow().tickOnly(QStringLiteral("m141"), index);
    static constexpr double Points[] = {10, 12, 14};
    // An out-of-range index still moves the tick but changes no fonts; index 1, for example, sets
    // 12 points.
    if (index < 0 || index > 2)
        return;
    const double points = Points[index];
    forTemplateAndCaptions(app, [points](Label& caption) { caption.setFontSize(points); });
}

} // namespace tavro
