// Files dragged from a file manager: a real drop of a text/uri-list on the sheet window
// or on the main window's file list places the pictures, and the sheet shows them.

#include "program_fixture.h"

#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace tavro;

namespace {

// What became of one drop, as the program that dragged the files learns it.
struct DropOutcome
{
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

struct Fixture
{
    desktop::RunningProgram program;
    Application* app = program.app.get();
    MainWindow* main = &program.app->mainWindow();
    SheetWindow* sheet = &program.app->sheetWindow();
    QTemporaryDir elsewhere; // a folder the lists do not show

    Fixture()
    {
        writePicture(QStringLiteral("red.bmp"), Qt::red);
        writePicture(QStringLiteral("blue.bmp"), Qt::blue);
        QFile notes(file(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture\n");
        sheet->setClientGeometry(0, 0, 800 * 15, 500 * 15);
        sheet->show();
        program.settle();
        QVERIFY(QTest::qWaitForWindowExposed(program.view("Form2")));
        QVERIFY(QTest::qWaitForWindowExposed(program.view("Form1")));
    }

    QString file(const QString& name) const { return elsewhere.filePath(name); }

    void writePicture(const QString& name, QColor colour) const
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(file(name), "BMP"));
    }

    // Drags `names` (of the other folder) over `widget`'s pixel `at` and drops them, as a
    // file manager's drag arrives: the enter and the move reach the widget under the
    // pointer, or the nearest one around it that takes drops, and the drop goes where the
    // enter was taken. The file manager offers a move, as it does by default.
    DropOutcome drop(QWidget* widget, QPoint at, const QStringList& names) const
    {
        QMimeData carried;
        QList<QUrl> uris;
        for (const QString& name : names)
            uris << QUrl::fromLocalFile(file(name));
        carried.setUrls(uris);
        const QPoint inWindow = widget->mapTo(widget->window(), at);
        QWidget* under = widget->window()->childAt(inWindow);
        under = under ? under : widget->window();
        const QPoint local = under->mapFrom(widget->window(), inWindow);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(local, offered, &carried, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(under, &enter);
        QDragMoveEvent move(local, offered, &carried, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(under, &move);
        QDropEvent dropped(local, offered, &carried, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(under, &dropped);
        program.settle(); // placement runs once the drop is over
        program.settle();
        return {dropped.isAccepted(), dropped.dropAction()};
    }

    QWidget* canvas() const { return program.widget("Form2", "Picture1"); }

    // The colour the sheet window shows at the middle of tile k.
    QColor shownAtTile(int k) const
    {
        const ImageElement& tile = sheet->Imagex.at(k);
        const QPoint middle(qRound((tile.left() + tile.width() / 2) / 15),
                            qRound((tile.top() + tile.height() / 2) / 15));
        return canvas()->grab().toImage().pixelColor(middle);
    }
};

} // namespace

class FileDropTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void picturesDroppedOnTheSheetBecomeTilesItShows()
    {
        Fixture f;
        const DropOutcome outcome = f.drop(
            f.canvas(), QPoint(400, 300),
            {QStringLiteral("blue.bmp"), QStringLiteral("notes.txt"), QStringLiteral("red.bmp")});
        QVERIFY(outcome.accepted);
        QCOMPARE(outcome.action, Qt::CopyAction); // the file manager keeps its files
        QCOMPARE(f.main->maxid, 2);
        QCOMPARE(f.sheet->Imagex.at(1).picture().source(), f.file(QStringLiteral("blue.bmp")));
        QCOMPARE(f.sheet->Imagex.at(2).picture().source(), f.file(QStringLiteral("red.bmp")));
        QCOMPARE(f.program.messages.log().size(), 0);
        QCOMPARE(f.shownAtTile(1), QColor(Qt::blue));
        QCOMPARE(f.shownAtTile(2), QColor(Qt::red));
    }

    void aDropOverTheOpenCaptionEditorGoesToTheSheet()
    {
        Fixture f;
        f.sheet->Text1.move(600, 480);
        f.sheet->Text1.setVisible(true);
        f.program.settle();
        QLineEdit* editor = nullptr;
        for (QLineEdit* each : f.canvas()->findChildren<QLineEdit*>())
            editor = each->isVisible() ? each : editor;
        QVERIFY(editor);
        QVERIFY(f.drop(editor, editor->rect().center(), {QStringLiteral("red.bmp")}).accepted);
        QCOMPARE(f.sheet->Text1.text(), QString());
        QCOMPARE(f.main->maxid, 1);
        QCOMPARE(f.shownAtTile(1), QColor(Qt::red));
    }

    void picturesDroppedOnTheFileListBecomeTiles()
    {
        Fixture f;
        QWidget* list = f.program.widget("Form1", "File1");
        QVERIFY(list);
        QVERIFY(f.drop(list, list->rect().center(), {QStringLiteral("red.bmp")}).accepted);
        QCOMPARE(f.main->maxid, 1);
        QCOMPARE(f.sheet->Imagex.at(1).picture().source(), f.file(QStringLiteral("red.bmp")));
        QCOMPARE(f.shownAtTile(1), QColor(Qt::red));

        // A folder opens in the lists.
        QDir(f.elsewhere.path()).mkdir(QStringLiteral("inner"));
        QVERIFY(f.drop(list, list->rect().center(), {QStringLiteral("inner")}).accepted);
        QCOMPARE(f.main->File1.path(), f.file(QStringLiteral("inner")));
    }

    void theRestOfTheMainWindowRefusesDrops()
    {
        Fixture f;
        QWidget* preview = f.program.widget("Form1", "Imagex", 0);
        QVERIFY(preview);
        const DropOutcome outcome =
            f.drop(preview, preview->rect().center(), {QStringLiteral("red.bmp")});
        QVERIFY(!outcome.accepted);
        QCOMPARE(f.main->maxid, 0);
    }
};

QTEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
