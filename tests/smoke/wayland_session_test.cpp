// The desktop program in a Wayland session without X (a headless compositor): it runs
// on Wayland natively, and a photo is placed, its tile chosen and the viewer opened with
// the mouse and keys the compositor delivers. Started by wayland_smoke.sh.

#include "program_fixture.h"
#include "window_system.h"

#include "app/application.h"
#include "app/main_window.h"
#include "pictures/picture_store.h"
#include "sheet/sheet_window.h"
#include "viewer/viewer_renditions.h"
#include "viewer/viewer_window.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

using namespace tavro;
using namespace tavro::desktop;

namespace {

// A left click where `widget` shows `point`, delivered to its window as the
// compositor delivers one.
void clickAt(QWidget* widget, QPoint point, bool twice = false)
{
    QWindow* window = widget->window()->windowHandle();
    const QPoint at = widget->mapTo(widget->window(), point);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    if (twice)
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// The first point of `area`, on a grid, where the pointer finds `element`.
std::optional<QPoint> whereShown(const FormClientArea& area, const Control& element)
{
    for (int y = 0; y < area.height(); y += 4) {
        for (int x = 0; x < area.width(); x += 4) {
            if (area.elementAt(QPointF(x, y)).resolveControl(element.form().host()) == &element)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

} // namespace

class WaylandSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void runsOnWaylandNatively()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    }

    void placesAPhotoAndOpensTheViewer()
    {
        RunningProgram program({QStringLiteral("lake-reflection.jpg")});
        Application& app = *program.app;
        FormView* main = program.view("Form1");
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowExposed(main));

        // The photo chosen in the file list and 「選択決定」 pressed.
        auto* files = qobject_cast<QListWidget*>(program.widget("Form1", "File1"));
        QVERIFY(files);
        const QList<QListWidgetItem*> found =
            files->findItems(QStringLiteral("lake-reflection.jpg"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        clickAt(files->viewport(), files->visualItemRect(found.first()).center());
        program.settle();
        QWidget* place = program.widget("Form1", "Command7");
        clickAt(place, place->rect().center());
        program.settle();
        QTRY_VERIFY(app.sheetWindow().Imagex.contains(1));

        // Its tile double-clicked on the sheet window chooses it.
        FormView* sheet = program.view("Form2");
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        const auto tileAt = whereShown(*sheet->clientArea(), app.sheetWindow().Imagex.at(1));
        QVERIFY(tileAt);
        clickAt(sheet->clientArea(), *tileAt, true);
        program.settle();
        QTRY_COMPARE(app.mainWindow().indexn2, QStringLiteral("1"));

        // 「１画像拡大」 lies below the main window's fixed bottom: the keyboard reaches
        // it, one Tab after 「スライド終了」.
        QWidget* stop = program.widget("Form1", "Command11");
        clickAt(stop, stop->rect().center());
        program.settle();
        program.pressKey(main, Qt::Key_Tab);
        program.pressKey(main, Qt::Key_Space);
        FormView* viewer = program.view("Form3");
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        const Picture& shown = app.viewer().Image1.picture();
        QVERIFY(!shown.isNull());
        QTRY_VERIFY(app.pictureStore().isReady(shown, viewerDrawnSize(app, shown)));

        // F1 brings the main window back, as far as the compositor lets a client.
        program.pressKey(viewer, Qt::Key_F1);
        QVERIFY(main->isVisible());
    }
};

int main(int argc, char* argv[])
{
    chooseWindowSystem();
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    WaylandSessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "wayland_session_test.moc"
