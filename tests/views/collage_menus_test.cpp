// The collage's menu items in the desktop menu bar: their places, their keys from any
// window of the program, and the edit menu following the history.
#include "program_fixture.h"

#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using namespace tavro;
using namespace tavro::desktop;

// QtTest runs each private slot as its own test, and each test builds a fresh RunningProgram, so
// no history or window state carries over between them.
class CollageMenusTest : public QObject
{
    Q_OBJECT

private slots:
    void fileMenuStartsWithTheCollage();
    void keysReachTheItemsFromTheSheetWindow();
};

void CollageMenusTest::fileMenuStartsWithTheCollage()
{
    RunningProgram program;
    // Menus are found by position: the first menu of Form1's bar must be the file menu and the
    // second the edit menu.
    QMenuBar* bar = program.view("Form1")->menuBar();
    QCOMPARE(bar->actions().at(0)->text(), QStringLiteral("ファイル"));
    QCOMPARE(bar->actions().at(1)->text(), QStringLiteral("編集"));

    const QList<QAction*> file = bar->actions().at(0)->menu()->actions();
    const struct
    {
        const char* name;
        const char* caption;
        QList<QKeySequence> keys;
    } items[] = {
        {"open1", "組写真を開く...", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {"save1", "組写真を上書き保存", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {"saveas1",
         "組写真に名前を付けて保存...",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {"undo1", "元に戻す", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {"redo1",
         "やり直し",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
    };
    // Only the first three items (open, save, save as) sit in the file menu, in that order; undo
    // and redo appear only in the edit menu.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(file.at(i), program.action(items[i].name));
    QVERIFY(file.at(3)->isSeparator());
    // After the separator, the fifth entry must be the very action that program.action("f11", 0)
    // returns.
    QCOMPARE(file.at(4), program.action("f11", 0));
    const QList<QAction*> edit = bar->actions().at(1)->menu()->actions();
    // Comparing whole lists means an extra, missing or reordered edit entry fails the test.
    QCOMPARE(edit, (QList<QAction*>{program.action("undo1"), program.action("redo1")}));
    for (const auto& item : items) {
        QAction* action = program.action(item.name);
        QCOMPARE(action->text(), QString::fromUtf8(item.caption));
        // QList comparison is order-sensitive, so redo must list Ctrl+Y before Ctrl+Shift+Z.
        QCOMPARE(action->shortcuts(), item.keys);
        // ApplicationShortcut lets the keys fire from any active window of the program, which the
        // second test relies on for the sheet window.
        QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
    }
    // Nothing to take back or repeat yet.
    QVERIFY(!program.action("undo1")->isEnabled());
    QVERIFY(!program.action("redo1")->isEnabled());
    QVERIFY(program.action("open1")->isEnabled());
}

void CollageMenusTest::keysReachTheItemsFromTheSheetWindow()
{
    RunningProgram program;
    // Triggering item 0 of m21 records one undoable step, whose name the undo caption then shows
    // in parentheses.
    program.action("m21", 0)->trigger();
    program.settle();
    QAction* undo = program.action("undo1");
    QAction* redo = program.action("redo1");
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("元に戻す（サイズ）"));
    QVERIFY(!redo->isEnabled());

    // The sheet window has no menu bar: the main window's keys serve it too.
    program.app->sheetWindow().show();
    program.settle();
    FormView* sheet = program.view("Form2");
    sheet->activateWindow();
    // Key clicks reach only the active window, so the test waits for the sheet to become active
    // first.
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    QTest::keyClick(sheet, Qt::Key_Z, Qt::ControlModifier);
    program.settle();
    // Undo restores the earlier state, where item 3 of m21 was the checked one.
    QVERIFY(program.menu("m21", 3).isChecked());
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("やり直し（サイズ）"));

    // Ctrl+Shift+Z, redo's second key, moves the check back to item 0 and leaves nothing more to
    // redo.
    QTest::keyClick(sheet, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    program.settle();
    QVERIFY(program.menu("m21", 0).isChecked());
    QVERIFY(!redo->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Z, Qt::ControlModifier);
    program.settle();
    QVERIFY(program.menu("m21", 3).isChecked());
    // Ctrl+Y, redo's first key, repeats the undone step in the same way.
    QTest::keyClick(sheet, Qt::Key_Y, Qt::ControlModifier);
    program.settle();
    QVERIFY(program.menu("m21", 0).isChecked());
    QVERIFY(undo->isEnabled());
}

QTEST_MAIN(CollageMenusTest)
#include "collage_menus_test.moc"
