// The window views of the desktop program: what they show comes from the state, and
// what the user does with real widgets (menus, keys, clicks, typing) reaches the core.

#include "program_fixture.h"

#include "views/input_codes.h"
#include "views/widgets/list_widgets.h"
#include "views/widgets/surface_canvas.h"
#include "views/widgets/text_look.h"

#include "session/windows/main_window.h"
#include "session/windows/settings_dialog.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <set>

using namespace tavro;
using namespace tavro::desktop;

namespace {

int distinctColours(const QImage& image, const QRect& area)
{
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

} // namespace

class FormViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowShowsItsMenuFromTheState();
    void theMainWindowIsDrawnBeforeItsListsAreRead();
    void choosingMenuItemsClicksThem();
    void functionKeysSwitchBetweenTheTwoWindows();
    void settingsDialogAppliesTypedAndPickedValues();
    void fileListClicksSelectAndPlacementShowsTiles();
    void aListsClicksFollowTheGestureRules();
    void folderListOpensFoldersByDoubleClickAndEnter();
    void swatchClickColoursAndDropsTheColourWindow();
    void closingTheSheetWindowEndsTheProgram();
    void windowsFollowStateGeometryAndVisibility();
    void systemPlacedWindowsKeepTheMainWindowFree();
    void userMovesResizesAndMinimisesReachTheForm();
    void keysReachTheWindowThenTheFocusedControl();
    void enterOpensTheViewerWhereTheFocusLeavesItAlone();
    void theKeyboardOpensTheMenuBarAndWalksIt_data();
    void theKeyboardOpensTheMenuBarAndWalksIt();
    void everyControlOfTheMainWindowShowsAHint();
};

void FormViewsTest::mainWindowShowsItsMenuFromTheState()
{
    RunningProgram program;
    FormView* main = program.view("Form1");
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QCOMPARE(main->windowTitle(), QStringLiteral("操作メニュ【Tavro】"));
    QVERIFY(main->windowFlags() & Qt::FramelessWindowHint);
    // Every other window exists hidden after start-up.
    QVERIFY(program.view("Form2") && !program.view("Form2")->isVisible());

    // The menu bar is the core's menu tree: every item in its place, with its caption,
    // tick, state and sub-menu.
    int shown = 0;
    const MenuBarView& menus = *main->menus();
    std::function<void(const std::vector<MenuItem*>&, const QList<QAction*>&)> walk =
        [&](const std::vector<MenuItem*>& items, const QList<QAction*>& actions) {
            QCOMPARE(actions.size(), qsizetype(items.size()));
            for (std::size_t i = 0; i < items.size(); ++i) {
                const MenuItem& item = *items[i];
                QAction* action = actions.at(qsizetype(i));
                QCOMPARE(action, menus.actionOf(item));
                QCOMPARE(action->isSeparator(), item.isSeparator());
                QCOMPARE(action->isVisible(), item.isVisible());
                ++shown;
                if (item.isSeparator())
                    continue;
                // A shortcut's key name follows a tab, which the menu shows at its edge.
                const QString key =
                    item.shortcutKey() ? u'\t' + keyNameOf(item.shortcutKey()) : QString();
                QCOMPARE(action->text(), plainCaption(item.caption()) + key);
                QCOMPARE(action->isEnabled(), item.isEnabled());
                QCOMPARE(action->isChecked(), item.isChecked());
                // Unticked items show no tick box at all.
                QCOMPARE(action->isCheckable(), item.isChecked());
                QCOMPARE(action->menu() != nullptr, !item.children().empty());
                if (action->menu())
                    walk(item.children(), action->menu()->actions());
            }
        };
    walk(program.app->mainWindow().menuBar(), main->menuBar()->actions());
    QVERIFY(shown > 50);
}

void FormViewsTest::theMainWindowIsDrawnBeforeItsListsAreRead()
{
    // What the lists hold in the state whenever a window paints, from the start.
    struct PaintWatch : QObject
    {
        std::function<bool()> listsRead;
        std::vector<bool> readAtPaint;
        std::vector<bool> menusAtPaint;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow() &&
                watched->objectName() == QLatin1String("Form1")) {
                readAtPaint.push_back(listsRead());
                const QMenuBar* bar = static_cast<FormView*>(watched)->menuBar();
                menusAtPaint.push_back(!bar->actions().at(0)->menu()->actions().isEmpty());
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    Program* started = nullptr;
    watch.listsRead = [&] { return started && !started->mainWindow().File1.path().isEmpty(); };

    RunningProgram program({QStringLiteral("circles.jpg")}, RunningProgram::Launch::OnScreen);
    started = program.app.get();
    auto* files = qobject_cast<QListWidget*>(program.widget("Form1", "File1"));
    QVERIFY(files);
    QVERIFY(program.view("Form1")->isVisible());
    QCOMPARE(files->count(), 0);
    QVERIFY(!program.view("Form2"));
    // No input needed: the lists fill in the turn after the window's first frame, and
    // the hidden windows get their views.
    QVERIFY(QTest::qWaitFor([&] { return files->count() > 0; }));
    QVERIFY(program.view("Form2") && !program.view("Form2")->isVisible());
    qApp->removeEventFilter(&watch);
    QCOMPARE(files->item(0)->text(), QStringLiteral("circles.jpg"));
    QVERIFY(!watch.readAtPaint.empty());
    QVERIFY2(!watch.readAtPaint.front(), "the first frame waited for the lists");
    QCOMPARE(program.app->mainWindow().Label4.caption(), QString());
    // Nor for the menus' items, which follow it as the state has them.
    QVERIFY2(!watch.menusAtPaint.front(), "the first frame waited for the menus");
    const QList<QAction*> bar = program.view("Form1")->menuBar()->actions();
    const std::vector<MenuItem*>& titles = program.app->mainWindow().menuBar();
    QCOMPARE(bar.size(), qsizetype(titles.size()));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (!titles[i]->children().empty())
            QCOMPARE(bar.at(qsizetype(i))->menu()->actions().size(),
                     qsizetype(titles[i]->children().size()));
    }
    QVERIFY(!program.action("undo1")->isEnabled());
    for (int size : {0, 3})
        QCOMPARE(program.action("m21", size)->isChecked(), program.menu("m21", size).isChecked());
    QVERIFY(program.action("m21", 3)->isChecked() || program.action("m21", 0)->isChecked());
}

void FormViewsTest::choosingMenuItemsClicksThem()
{
    RunningProgram program;
    program.action("m21", 0)->trigger();
    program.settle();
    QVERIFY(program.menu("m21", 0).isChecked());
    QVERIFY(!program.menu("m21", 3).isChecked());
    QVERIFY(program.action("m21", 0)->isChecked());
    QVERIFY(!program.action("m21", 3)->isChecked());
    QVERIFY(!program.action("m21", 3)->isCheckable());

    // Choosing the ticked item again keeps the tick the state keeps.
    program.action("m21", 0)->trigger();
    program.settle();
    QVERIFY(program.action("m21", 0)->isChecked());

    // "閉じる" ends the program at once.
    bool ended = false;
    program.views->onEnded = [&ended] { ended = true; };
    QPointer<FormView> main = program.view("Form1");
    program.action("f11", 0)->trigger();
    QVERIFY(ended);
    QVERIFY(program.app->hasEnded());
    QVERIFY(!main->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main.isNull());
}

void FormViewsTest::functionKeysSwitchBetweenTheTwoWindows()
{
    RunningProgram program;
    MainWindow& main = program.app->mainWindow();
    SheetWindow& sheet = program.app->sheetWindow();
    sheet.show();
    main.setWindowState(WindowState::Minimized);
    program.settle();
    FormView* mainView = program.view("Form1");
    FormView* sheetView = program.view("Form2");
    QVERIFY(sheetView->isVisible());
    QVERIFY(mainView->windowState() & Qt::WindowMinimized);

    const int raises = main.raiseRequests();
    program.pressKey(sheetView, Qt::Key_F1);
    QCOMPARE(main.windowState(), WindowState::Normal);
    QCOMPARE(main.raiseRequests(), raises + 1);
    QVERIFY(!(mainView->windowState() & Qt::WindowMinimized));

    // The main window sees F2 before the text box that has the focus.
    sheet.setWindowState(WindowState::Minimized);
    program.settle();
    program.widget("Form1", "Text1")->setFocus();
    QCOMPARE(mainView->focusWidget(), program.widget("Form1", "Text1"));
    program.pressKey(mainView, Qt::Key_F2);
    QCOMPARE(sheet.windowState(), WindowState::Normal);
    QVERIFY(!(sheetView->windowState() & Qt::WindowMinimized));
    // The key went on to the text box, which typed nothing.
    QCOMPARE(main.Text1.text(), QStringLiteral("4800"));

    // Other keys leave the windows alone.
    sheet.setWindowState(WindowState::Minimized);
    program.pressKey(mainView, Qt::Key_F3);
    program.pressKey(mainView, Qt::Key_Escape);
    QCOMPARE(sheet.windowState(), WindowState::Minimized);
}

void FormViewsTest::settingsDialogAppliesTypedAndPickedValues()
{
    RunningProgram program;
    QVERIFY(!program.view("Form7")->isVisible());
    program.action("deteil1")->trigger();
    program.settle();
    FormView* dialog = program.view("Form7");
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("詳細設定"));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));

    auto* top = qobject_cast<QComboBox*>(program.widget("Form7", "Combo1"));
    auto* across = qobject_cast<QComboBox*>(program.widget("Form7", "Combo2"));
    QVERIFY(top && across);
    QCOMPARE(top->currentText(), QStringLiteral("720"));
    QCOMPARE(top->count(), 9);
    // The boxes sit in their frames.
    QCOMPARE(top->parentWidget(), program.widget("Form7", "Frame1"));

    top->lineEdit()->selectAll();
    QTest::keyClicks(top->lineEdit(), QStringLiteral("900"));
    QCOMPARE(program.app->settingsDialog().Combo1.text(), QStringLiteral("900"));
    // An arrow key picks the next item of the list.
    QTest::keyClick(across, Qt::Key_Down);
    QCOMPARE(program.app->settingsDialog().Combo2.text(), QStringLiteral("160"));
    // The drop-down list picks an item as well.
    for (int item : {0, across->findText(QStringLiteral("160"))}) {
        across->showPopup();
        QAbstractItemView* list = across->view();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->model()->rowCount(), across->count());
        list->setCurrentIndex(list->model()->index(item, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(program.app->settingsDialog().Combo2.text(), across->itemText(item));
    }
    program.settle();

    auto* ok = qobject_cast<QPushButton*>(program.widget("Form7", "Command1"));
    QCOMPARE(ok->text(), QStringLiteral("ＯＫ"));
    QTest::mouseClick(ok, Qt::LeftButton);
    program.settle();
    QCOMPARE(program.app->module().topmargin, int16_t(900));
    QCOMPARE(program.app->module().xgap, int16_t(160));
    QCOMPARE(program.app->module().ygap, int16_t(350));
    QVERIFY(!program.app->settingsDialog().isVisible());
    QVERIFY(!dialog->isVisible());
}

void FormViewsTest::fileListClicksSelectAndPlacementShowsTiles()
{
    RunningProgram program(
        {"balloon.gif", "circles.jpg", "flower.ico", "stripes.jpg", "waves.bmp"});
    MainWindow& main = program.app->mainWindow();
    auto* list = qobject_cast<QListWidget*>(program.widget("Form1", "File1"));
    QVERIFY(list);
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    QCOMPARE(shown, main.File1.items());
    QCOMPARE(shown.size(), 5);

    const struct
    {
        int row;
        Qt::KeyboardModifiers modifiers;
        QList<int> selected;
    } clicks[] = {
        {0, Qt::NoModifier, {0}},
        {2, Qt::ControlModifier, {0, 2}},
        {4, Qt::ShiftModifier, {0, 2, 3, 4}}, // a range from the last click
        {3, Qt::ControlModifier, {0, 2, 4}},  // control toggles one entry
        {1, Qt::NoModifier, {1}},
    };
    for (const auto& click : clicks) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, click.modifiers,
                          list->visualItemRect(list->item(click.row)).center());
        program.settle();
        QCOMPARE(main.File1.selected(), click.selected);
    }
    // A selection made by a command shows in the list.
    main.File1.setSelected({1, 2});
    program.settle();
    QCOMPARE(list->selectedItems().size(), 2);
    QVERIFY(list->item(1)->isSelected() && list->item(2)->isSelected());

    QTest::mouseClick(program.widget("Form1", "Command7"), Qt::LeftButton);
    program.settle();
    QCOMPARE(main.maxid, int16_t(2));
    FormView* sheetView = program.view("Form2");
    QVERIFY(sheetView->isVisible());
    auto* canvas = dynamic_cast<SurfaceCanvas*>(program.widget("Form2", "Picture1"));
    QVERIFY(canvas);
    QVERIFY(canvas->isVisible());
    QCOMPARE(canvas->parentWidget(), sheetView->clientArea());

    // The tiles show their pictures, not the bare sheet: each shows a placeholder until
    // the workers have decoded its picture, which a busy machine may take a while for.
    const TwipsScale scale = TwipsScale::of(program.app->sheetWindow());
    const auto tileShowsPicture = [&](int k) {
        const QImage shot = canvas->grab().toImage();
        const ImageElement& tile = program.app->sheetWindow().Imagex.at(k);
        const QRect box = scale.pixelRect(tile.left(), tile.top(), tile.width(), tile.height())
                              .intersected(shot.rect());
        return !box.isEmpty() && distinctColours(shot, box.adjusted(2, 2, -2, -2)) > 16;
    };
    QTRY_VERIFY(tileShowsPicture(1));
    QTRY_VERIFY(tileShowsPicture(2));
}

void FormViewsTest::aListsClicksFollowTheGestureRules()
{
    RunningProgram program({"balloon.gif", "circles.jpg", "flower.ico"});
    FileList& files = program.app->mainWindow().File1;
    QStringList events;
    files.on.click = [&events] { events << QStringLiteral("click"); };
    files.on.dblClick = [&events] { events << QStringLiteral("dblclick"); };
    auto* list = qobject_cast<QListWidget*>(program.widget("Form1", "File1"));
    QVERIFY(list);
    QWidget* entries = list->viewport();
    auto centreOf = [list](int row) { return list->visualItemRect(list->item(row)).center(); };

    // A click; a double-click is a click, then the double-click in place of the second
    // press, whose release clicks no more.
    QTest::mouseClick(entries, Qt::LeftButton, Qt::NoModifier, centreOf(0));
    QTest::mouseClick(entries, Qt::LeftButton, Qt::NoModifier, centreOf(1));
    QTest::mouseDClick(entries, Qt::LeftButton, Qt::NoModifier, centreOf(1));
    QTest::mouseRelease(entries, Qt::LeftButton, Qt::NoModifier, centreOf(1));
    QCOMPARE(events, (QStringList{"click", "click", "dblclick"}));

    // Released on another entry, or pressed where there is none, it is no click.
    events.clear();
    QTest::mousePress(entries, Qt::LeftButton, Qt::NoModifier, centreOf(0));
    QTest::mouseRelease(entries, Qt::LeftButton, Qt::NoModifier, centreOf(2));
    const QPoint belowTheEntries(centreOf(0).x(), entries->height() - 2);
    QTest::mouseClick(entries, Qt::LeftButton, Qt::NoModifier, belowTheEntries);
    QCOMPARE(events, QStringList{});
    QCOMPARE(files.items().size(), 3);
}

void FormViewsTest::folderListOpensFoldersByDoubleClickAndEnter()
{
    RunningProgram program;
    QDir(program.folder.path()).mkdir(QStringLiteral("inner"));
    QDir(program.folder.path()).mkdir(QStringLiteral("vanishing"));
    QFile::copy(QStringLiteral(TAVRO_SAMPLES "/waves.bmp"),
                program.folder.filePath(QStringLiteral("inner/waves.bmp")));
    MainWindow& main = program.app->mainWindow();
    const QString start = main.Dir1.path();
    main.Dir1.setPath(start); // read the new subfolders
    program.settle();

    auto* folders = dynamic_cast<FolderListWidget*>(program.controlView("Form1", "Dir1"));
    QVERIFY(folders);
    QListWidget* entries = folders->entries();
    auto rowOf = [entries](const QString& text) {
        const auto found = entries->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    };
    QVERIFY(rowOf(QStringLiteral("..")));
    QVERIFY(folders->findChild<QLabel*>()->text().endsWith(QDir(start).dirName()));
    // The entries take the style's folder icons once the list has been drawn.
    auto looks = [](const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); };
    QTRY_COMPARE(looks(rowOf(QStringLiteral("inner"))->icon()),
                 looks(folders->style()->standardIcon(QStyle::SP_DirIcon)));
    QCOMPARE(looks(rowOf(QStringLiteral(".."))->icon()),
             looks(folders->style()->standardIcon(QStyle::SP_FileDialogToParent)));

    QListWidgetItem* inner = rowOf(QStringLiteral("inner"));
    QVERIFY(inner);
    // A double-click is a click followed by the second press.
    const QPoint innerPoint = entries->visualItemRect(inner).center();
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier, innerPoint);
    QTest::mouseDClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier, innerPoint);
    program.settle();
    const QString innerPath = QDir::cleanPath(start + QStringLiteral("/inner"));
    QCOMPARE(main.Dir1.path(), innerPath);
    QCOMPARE(main.File1.path(), innerPath);
    QCOMPARE(main.File1.items(), QStringList({"waves.bmp"}));
    QCOMPARE(main.Label4.caption(), innerPath);

    // Enter on ".." goes back up.
    entries->setCurrentItem(rowOf(QStringLiteral("..")));
    QTest::keyClick(entries, Qt::Key_Return);
    program.settle();
    QCOMPARE(main.Dir1.path(), start);

    // A folder gone since the list was read leaves the lists where they are.
    QDir(program.folder.path()).rmdir(QStringLiteral("vanishing"));
    entries->setCurrentItem(rowOf(QStringLiteral("vanishing")));
    QTest::keyClick(entries, Qt::Key_Return);
    program.settle();
    QCOMPARE(main.Dir1.path(), start);
    QCOMPARE(main.File1.path(), start);
}

void FormViewsTest::swatchClickColoursAndDropsTheColourWindow()
{
    RunningProgram program;
    program.action("m72")->trigger();
    program.settle();
    QPointer<FormView> colours = program.view("Form4");
    QVERIFY(colours && colours->isVisible());
    QWidget* red = program.widget("Form4", "Labelx", 12);
    QVERIFY(red && red->isVisible());
    // Edges are rounded: 3480..3760 twips across is 232..251 pixels.
    QCOMPARE(red->geometry(), QRect(232, 16, 19, 16));

    QTest::mouseClick(red, Qt::LeftButton);
    QCOMPARE(program.app->mainWindow().Label11.backColor(), rgb(255, 0, 0));
    QCOMPARE(program.app->sheetWindow().backColor(), rgb(255, 0, 0));
    QVERIFY(!program.app->isLoaded(4));
    program.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(colours.isNull());

    // Opened again, the window is built anew.
    program.action("m72")->trigger();
    program.settle();
    QVERIFY(program.view("Form4") && program.view("Form4")->isVisible());
}

void FormViewsTest::closingTheSheetWindowEndsTheProgram()
{
    RunningProgram program;
    bool ended = false;
    program.views->onEnded = [&ended] { ended = true; };
    program.app->sheetWindow().show();
    program.settle();
    QPointer<FormView> sheetView = program.view("Form2");
    QPointer<FormView> mainView = program.view("Form1");
    // The view leaves the decision to the form.
    QVERIFY(!sheetView->close());
    QVERIFY(program.app->hasEnded());
    QVERIFY(ended);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(sheetView.isNull());
    QVERIFY(mainView.isNull());
}

void FormViewsTest::systemPlacedWindowsKeepTheMainWindowFree()
{
    RunningProgram program;
    auto pixelsOf = [](const Form& form) {
        return QPoint(static_cast<int>(std::lround(form.left() / 15)),
                      static_cast<int>(std::lround(form.top() / 15)));
    };
    const QRect main = program.view("Form1")->frameGeometry();

    // The sheet window opens where its state says, level with the main window and off
    // its controls as far as the screen allows.
    SheetWindow& sheet = program.app->sheetWindow();
    sheet.show();
    program.settle();
    FormView* sheetView = program.view("Form2");
    QCOMPARE(sheetView->pos(), pixelsOf(sheet));
    QCOMPARE(sheetView->y(), main.y());
    const QRect screen = sheetView->screen()->availableGeometry();
    // Beside the main window when it fits, else against the screen's far edge.
    const int width = static_cast<int>(std::lround(sheet.width() / 15));
    const bool fits = main.right() + 1 + width <= screen.right() + 1;
    QCOMPARE(sheetView->x(), fits ? main.right() + 1 : screen.right() + 1 - width);

    // A dialog opens in the middle of the screen.
    program.action("deteil1")->trigger();
    program.settle();
    FormView* dialog = program.view("Form7");
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->pos(), pixelsOf(program.app->settingsDialog()));
    const QPoint offCentre = dialog->frameGeometry().center() - screen.center();
    QVERIFY2(std::abs(offCentre.x()) <= 15 && std::abs(offCentre.y()) <= 15,
             qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

void FormViewsTest::windowsFollowStateGeometryAndVisibility()
{
    RunningProgram program;
    auto scale = [](Twips twips) { return static_cast<int>(std::lround(twips / 15)); };
    MainWindow& main = program.app->mainWindow();
    FormView* mainView = program.view("Form1");
    // Left and top are the outer corner; the client area is the form's client size.
    QCOMPARE(mainView->pos(), QPoint(150 / 15, 615 / 15));
    QCOMPARE(mainView->clientArea()->size(), QSize(6150 / 15, 7080 / 15));
    QCOMPARE(mainView->clientArea()->y(), mainView->menuBar()->height());

    main.setLeft(3000);
    main.setTop(1500);
    program.settle();
    QCOMPARE(mainView->pos(), QPoint(200, 100));

    // Controls: twips to pixels, hidden ones hidden, disabled ones disabled.
    QCOMPARE(program.widget("Form1", "Command10")->geometry(), QRect(76, 9, 125, 21));
    main.Command6.setEnabled(false);
    main.Command9.setVisible(false);
    program.settle();
    QVERIFY(!program.widget("Form1", "Command6")->isEnabled());
    QVERIFY(program.widget("Form1", "Command9")->isHidden());

    // A label drawn on the window lies behind the list it overlaps.
    QWidget* strip = program.widget("Form1", "Label11");
    QWidget* folders = program.widget("Form1", "Dir1");
    const QList<QObject*> order = mainView->clientArea()->children();
    QVERIFY(order.indexOf(strip) < order.indexOf(folders));

    program.app->sheetWindow().show();
    program.settle();
    QVERIFY(program.view("Form2")->isVisible());
    program.app->sheetWindow().hide();
    program.settle();
    QVERIFY(!program.view("Form2")->isVisible());

    // The viewer: borderless, off the task bar, maximised although its size is fixed.
    ViewerWindow& viewer = program.app->viewer();
    FormView* viewerView = program.view("Form3");
    QVERIFY(viewerView->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(viewerView->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    viewer.show();
    program.settle();
    QVERIFY(viewerView->windowState() & Qt::WindowMaximized);
    // A window manager grows a window only up to its maximum size.
    QCOMPARE(viewerView->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QTRY_COMPARE(viewerView->size(), viewerView->screen()->availableGeometry().size());
    viewer.setWindowState(WindowState::Normal);
    program.settle();
    QCOMPARE(viewerView->size(), QSize(scale(viewer.clientWidth()), scale(viewer.clientHeight())));
}

void FormViewsTest::userMovesResizesAndMinimisesReachTheForm()
{
    RunningProgram program;
    SheetWindow& sheet = program.app->sheetWindow();
    sheet.show();
    program.settle();
    FormView* sheetView = program.view("Form2");
    const Twips frame = sheet.width() - sheet.clientWidth();

    // The window system moves and resizes the window as the user drags it.
    sheetView->windowHandle()->setFramePosition(QPoint(40, 30));
    QTRY_COMPARE(sheet.left(), 40 * 15.0);
    QCOMPARE(sheet.top(), 30 * 15.0);
    sheetView->windowHandle()->resize(QSize(500, 300));
    QTRY_COMPARE(sheet.clientWidth(), 500 * 15.0);
    QCOMPARE(sheet.clientHeight(), 300 * 15.0);
    QCOMPARE(sheet.width() - sheet.clientWidth(), frame);
    program.settle();
    // Nothing echoes back: the window stays where the user put it.
    QCOMPARE(sheetView->size(), QSize(500, 300));
    QCOMPARE(sheetView->pos(), QPoint(40, 30));

    sheetView->windowHandle()->setWindowState(Qt::WindowMinimized);
    QTRY_COMPARE(sheet.windowState(), WindowState::Minimized);
    sheetView->windowHandle()->setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(sheet.windowState(), WindowState::Normal);
}

void FormViewsTest::keysReachTheWindowThenTheFocusedControl()
{
    RunningProgram program;
    MainWindow& main = program.app->mainWindow();
    QStringList seen;
    main.on.keyDown = [&seen](int code) { seen << QStringLiteral("Form1 down %1").arg(code); };
    main.Text1.on.keyDown = [&seen](int code) {
        seen << QStringLiteral("Text1 down %1").arg(code);
    };
    main.Text1.on.keyPress = [&seen](int code) {
        seen << QStringLiteral("Text1 press %1").arg(code);
    };
    QWidget* box = program.widget("Form1", "Text1");
    box->setFocus();
    program.pressKey(program.view("Form1"), Qt::Key_A);
    program.pressKey(program.view("Form1"), Qt::Key_Return);
    QCOMPARE(seen, QStringList({"Form1 down 65", "Text1 down 65", "Text1 press 97", "Form1 down 13",
                                "Text1 down 13", "Text1 press 13"}));
    // The typed character then goes into the box and its text into the state.
    QCOMPARE(main.Text1.text(), QStringLiteral("4800a"));

    // The sheet's editors pass their own keys: each reaches the state once.
    SheetWindow& sheet = program.app->sheetWindow();
    sheet.show();
    sheet.Text1.setVisible(true);
    program.settle();
    seen.clear();
    sheet.on.keyDown = [&seen](int code) { seen << QStringLiteral("Form2 down %1").arg(code); };
    sheet.Text1.on.keyPress = [&seen](int code) {
        seen << QStringLiteral("Text1 press %1").arg(code);
    };
    sheet.Picture1.on.keyDown = [&seen](int) { seen << QStringLiteral("sheet key"); };
    sheet.Picture1.on.keyPress = [&seen](int) { seen << QStringLiteral("sheet key"); };
    QLineEdit* editor = nullptr;
    for (QLineEdit* shown : program.widget("Form2", "Picture1")->findChildren<QLineEdit*>())
        editor = shown->isVisible() ? shown : editor;
    QVERIFY(editor);
    editor->setFocus();
    QCOMPARE(program.view("Form2")->focusWidget(), editor);
    program.pressKey(program.view("Form2"), Qt::Key_Return);
    QCOMPARE(seen.count(QStringLiteral("Form2 down 13")), 1);
    QCOMPARE(seen.count(QStringLiteral("Text1 press 13")), 1);
    QVERIFY(!seen.contains(QStringLiteral("sheet key")));
}

void FormViewsTest::enterOpensTheViewerWhereTheFocusLeavesItAlone()
{
    RunningProgram program({QStringLiteral("waves.bmp")});
    MainWindow& main = program.app->mainWindow();
    main.File1.setSelected({0});
    main.Command7.userClick();
    program.app->sheetWindow().Imagex.at(1).userDblClick();
    program.settle();
    FormView* window = program.view("Form1");
    const ViewerWindow& viewer = program.app->viewer();

    // The cell-size box keeps its Enter.
    program.widget("Form1", "Text1")->setFocus();
    program.pressKey(window, Qt::Key_Return);
    QVERIFY(!viewer.isVisible());

    program.widget("Form1", "File1")->setFocus();
    program.pressKey(window, Qt::Key_Return);
    QVERIFY(viewer.isVisible());
    QVERIFY(viewer.Image1.picture().source().endsWith(QStringLiteral("/waves.bmp")));
}

void FormViewsTest::theKeyboardOpensTheMenuBarAndWalksIt_data()
{
    QTest::addColumn<bool>("alt");
    QTest::newRow("F10") << false;
    QTest::newRow("Alt alone") << true;
}

void FormViewsTest::theKeyboardOpensTheMenuBarAndWalksIt()
{
    QFETCH(bool, alt);
    RunningProgram program;
    FormView* window = program.view("Form1");
    window->activateWindow();
    program.widget("Form1", "File1")->setFocus();
    QWidget* focus = window->focusWidget();
    QVERIFY(focus);
    if (alt) {
        QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
    } else {
        QTest::keyClick(focus, Qt::Key_F10);
    }
    // The first menu opens (a style that walks the bar from Alt itself highlights it, and
    // Down opens it).
    QMenuBar* bar = window->menuBar();
    QCOMPARE(bar->activeAction(), program.action("f1"));
    if (!program.action("f1")->menu()->isVisible())
        QTest::keyClick(bar, Qt::Key_Down);
    QTRY_VERIFY(program.action("f1")->menu()->isVisible());

    // Right walks to the next menus (編集, then 見出し), Down through one; Escape closes it.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QCOMPARE(bar->activeAction(), program.action("edit1"));
    QTRY_VERIFY(program.action("edit1")->menu()->isVisible());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QCOMPARE(bar->activeAction(), program.action("m1"));
    QMenu* captions = program.action("m1")->menu();
    QTRY_VERIFY(captions->isVisible());
    const QAction* before = captions->activeAction();
    QTest::keyClick(captions, Qt::Key_Down);
    QVERIFY(captions->activeAction() && captions->activeAction() != before);
    QVERIFY(captions->actions().indexOf(captions->activeAction()) <= 1);
    QTest::keyClick(captions, Qt::Key_Escape);
    QTRY_VERIFY(!captions->isVisible());

    // The captions stay as designed: no access letters.
    QCOMPARE(program.action("m1")->text(), QStringLiteral("  見出し"));

    // Alt with another key is no menu key.
    QTest::keyClick(bar, Qt::Key_Escape);
    bar->setActiveAction(nullptr);
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_A, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
    QVERIFY(!QApplication::activePopupWidget());
}

void FormViewsTest::everyControlOfTheMainWindowShowsAHint()
{
    RunningProgram program;
    const MainWindow& main = program.app->mainWindow();
    for (const Control* control : main.controls()) {
        if (control->kind() == ControlKind::Line || control->kind() == ControlKind::Timer)
            continue;
        const QString hint = control->toolTipText();
        QVERIFY2(!hint.isEmpty(), qPrintable(control->reference()));
        // Japanese: kana or kanji in it.
        QVERIFY2(
            std::any_of(hint.cbegin(), hint.cend(), [](QChar c) { return c.unicode() >= 0x3040; }),
            qPrintable(control->reference()));
        QWidget* widget = program.widget("Form1", qPrintable(control->name()), control->index());
        QVERIFY2(widget, qPrintable(control->reference()));
        QCOMPARE(widget->toolTip(), hint);
    }

    // Resting the pointer on a control shows its hint.
    QWidget* button = program.widget("Form1", "Command10");
    QHelpEvent rest(QEvent::ToolTip, button->rect().center(),
                    button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &rest);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), main.Command10.toolTipText());
}

QTEST_MAIN(FormViewsTest)
#include "form_views_test.moc"
