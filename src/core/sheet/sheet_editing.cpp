/*
 * Carries out the main window's move and delete commands on the sheet. moveTarget moves one of
 * three things, checked in this order: the title when the module's titlesel is 1, the whole sheet
 * Picture1 when Check3 is ticked, or else the tile whose number main.indexn2 holds, together with
 * its caption. deleteSelectedTile removes that tile and its caption unless it is tile maxid.
 * clearSheet removes every tile and caption from 1 to maxid, wipes the drawing, and resets maxid,
 * maxtop and the selection shown in Label2.
 */
#include "sheet_editing.h"

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "sheet/module1_moves.h"

namespace tavro {
namespace {

const QString MessageTitle = QStringLiteral("メッセージ");

// Steps of the sheet and of a tile; the fast vertical step is smaller on purpose.
struct Step
{
    double dx = 0;
    double dy = 0;
};

// Twips per press are 50 each way, or with fast 500 across and 300 down; for example,
// Direction::Up with fast gives {0, -300}.
Step stepFor(Direction direction, bool fast)
{
    const double across = fast ? 500 : 50;
    const double down = fast ? 300 : 50;
    switch (direction) {
    case Direction::Right:
        return {across, 0};
    case Direction::Left:
        return {-across, 0};
    case Direction::Up:
        return {0, -down};
    case Direction::Down:
        return {0, down};
    }
    // A value outside the four directions moves nothing.
    return {};
}

void moveBy(Control& element, Step step)
{
    element.move(element.left() + step.dx, element.top() + step.dy);
}

// The title moves through the module's own move routines rather than by a step from stepFor, so
// Check1 has no effect on it.
void moveTitle(Application& app, Direction direction)
{
    Control& title = app.sheetWindow().Label1;
    switch (direction) {
    case Direction::Right:
        MoveRight(app, title);
        break;
    case Direction::Left:
        MoveLeft(app, title);
        break;
    case Direction::Up:
        MoveUp(app, title);
        break;
    case Direction::Down:
        MoveDown(app, title);
        break;
    }
}

void clearSelection(MainWindow& main)
{
    main.Label2.setCaption(QString());
}

} // namespace

void moveTarget(Application& app, Direction direction)
{
    if (app.module().titlesel == 1) {
        skipOnFailure([&] { moveTitle(app, direction); });
        return;
    }
    MainWindow& main = app.mainWindow();
    SheetWindow& sheet = app.sheetWindow();
    const Step step = stepFor(direction, main.Check1.isTicked());
    if (main.Check3.isTicked()) {
        skipOnFailure([&] { moveBy(sheet.Picture1, step); });
        return;
    }
    if (main.indexn2.isEmpty()) {
        app.message(QStringLiteral("移動したい画像をダブルクリックして\n"
                                   "選択してから移動を実行してください。"),
                    MessageTitle);
        return;
    }
    // An index that does not parse as a 16-bit number ends the command without a message.
    const auto k = tryInt16(main.indexn2);
    if (!k)
        return;
    // Tile and caption each from their own position; a caption-less tile moves alone.
    skipOnFailure([&] { moveBy(sheet.Imagex.at(*k), step); });
    skipOnFailure([&] { moveBy(sheet.Labelx.at(*k), step); });
    // Raised last so the caption stays above the tile that just moved.
    skipOnFailure([&] { sheet.Labelx.at(*k).bringToFront(); });
}

void sheetToOrigin(Application& app)
{
    PictureBox& sheet = app.sheetWindow().Picture1;
    sheet.setTop(0);
    sheet.setLeft(0);
}

void deleteSelectedTile(Application& app)
{
    MainWindow& main = app.mainWindow();
    if (main.indexn2.isEmpty()) {
        app.message(QStringLiteral("表示消去したい画像をダブルクリックして\n"
                                   "選択してから消去を実行してください。"),
                    MessageTitle);
        return;
    }
    SheetWindow& sheet = app.sheetWindow();
    // The sheet is shown even when the index then fails to parse or names tile maxid.
    sheet.show();
    const auto k = tryInt16(main.indexn2);
    if (!k)
        return;
    // Placement reads the position of tile `maxid`, so that one always stays.
    if (*k == main.maxid) {
        app.message(QStringLiteral("最後の画像は削除できません。"), MessageTitle);
        return;
    }
    // Separate guards mean that a missing tile or a missing caption does not stop the other
    // removal from running.
    skipOnFailure([&] { sheet.destroyTile(*k); });
    skipOnFailure([&] { sheet.destroyCaption(*k); });
    clearSelection(main);
}

void clearSheet(Application& app)
{
    MainWindow& main = app.mainWindow();
    SheetWindow& sheet = app.sheetWindow();
    // Gaps and caption-less tiles are passed over.
    for (const ImageElement* tile : sheet.Imagex.elementsBetween(1, main.maxid))
        sheet.destroyTile(tile->index());
    for (const Label* caption : sheet.Labelx.elementsBetween(1, main.maxid))
        sheet.destroyCaption(caption->index());
    sheet.Picture1.clearDrawing();
    main.maxid = 0;
    main.maxtop = 0;
    clearSelection(main);
    sheet.Label1.setVisible(false);
    main.tickOnly(QStringLiteral("al11"), 0);
}

} // namespace tavro
