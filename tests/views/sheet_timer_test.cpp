#include "program_fixture.h"

#include "sheet/sheet_window.h"

using namespace tavro;
using namespace tavro::desktop;

// The sheet window's timer lowers the window once after it was lifted for a screen
// capture, and then switches itself off.
class SheetTimerTest : public QObject
{
    Q_OBJECT

private slots:
    void lowersTheWindowOnceAndStops()
    {
        RunningProgram program;
        SheetWindow& sheet = program.app->sheetWindow();
        sheet.setTop(-400);
        sheet.Timer1.setEnabled(true);
        QCOMPARE(sheet.Timer1.interval(), 5000);

        sheet.Timer1.tick();
        QCOMPARE(sheet.top(), 0.0);
        QVERIFY(!sheet.Timer1.isEnabled());

        // A tick that arrives after it stopped changes nothing.
        sheet.Timer1.tick();
        QCOMPARE(sheet.top(), 0.0);
    }

    void lowersFromWhereverTheWindowWasMoved()
    {
        RunningProgram program;
        SheetWindow& sheet = program.app->sheetWindow();
        sheet.Timer1.setEnabled(true);
        sheet.userMove(1000, 700);
        sheet.Timer1.tick();
        QCOMPARE(sheet.top(), 1100.0);
        QCOMPARE(sheet.left(), 1000.0);
    }
};

QTEST_MAIN(SheetTimerTest)
#include "sheet_timer_test.moc"
