// The desktop program's platform services and the view manager's event handling:
// message boxes, modal showing, timers, snapshots and failing handlers.

#include "program_fixture.h"

#include "form_snapshot.h"
#include "services/qt_translations.h"

#include "app/main_window.h"
#include "app/settings_dialog.h"
#include "pictures/picture_store.h"
#include "sheet/sheet_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <stdexcept>

#include <map>

using namespace tavro;
using namespace tavro::desktop;

namespace {

// Runs `act` on the modal widget as soon as one is open.
void whenModal(const std::function<void(QWidget*)>& act)
{
    // The timer has no parent and a zero interval, so it checks again on every pass of whatever
    // event loop is running, including the nested loop a modal dialog opens. It must therefore be
    // armed before the blocking call that opens the dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping the timer and scheduling its deletion before calling act keeps a second
            // timeout from running act again while act itself spins events, for example through a
            // key click that closes the dialog.
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(0);
}

// The loops cover the rectangle inclusively, from top() to bottom() and from left() to right().
// Each pixel's alpha byte is forced to opaque, so colours that differ only in alpha are counted
// together.
QRgb commonestColour(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    // max_element returns the first entry with the highest count, so a tie goes to the lowest QRgb
    // value, because std::map keeps its keys in order.
    return std::max_element(counts.begin(), counts.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

// Counts the paint events a widget gets.
struct PaintCounter : QObject
{
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    // Returning false lets every event through unchanged; the filter only watches.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint event and 0 for any other event.
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};
// Gives the first visible progress dialog among the top-level widgets, or null when none is shown.
// The progress tests use it both to find the dialog and to confirm that it has gone.
QProgressDialog* shownProgressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// QtTest calls initTestCase before the first test function, wherever it is declared, so the
// translations are installed before any dialog below opens.
class ViewServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void modalFormRunsUntilHiddenOrDestroyed();
    void timersTickThroughEventsWithoutReentry();
    void failingHandlerEndsOnlyItsEvent();
    void snapshotIsTheClientAreaAsShown();
    void renditionsArriveOffTheInterfaceThreadAndRepaint();
    void clipboardCarriesPictures();
    void clipboardOffersPictureFiles_data();
    void clipboardOffersPictureFiles();
    void progressDialogShowsOnlyForLongSteps();
    void progressPassesOnFailures();
    void initTestCase();
    void folderPickerShowsThePromptAndCancelGivesNothing();
    void fileDialogsOfferTheKindAndAddItsSuffix();
};

// Each row holds a button set, a key to press or the text of a button to click, the answer that
// show must return, and the button labels expected after sorting.
void ViewServicesTest::messageBoxAnswers_data()
{
    QTest::addColumn<MessageButtons>("kind");
    QTest::addColumn<int>("key");         // pressed, or 0
    QTest::addColumn<QString>("clicked"); // else this button is clicked
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("buttons");
    // These are the translated labels, so the rows match only once initTestCase has loaded the
    // translations.
    const QStringList okCancel{"OK", "キャンセル"};
    const QStringList yesNoCancel{"いいえ", "はい", "キャンセル"}; // sorted
    const auto ask = MessageButtons::YesNoCancel;
    QTest::newRow("OK/Cancel, Enter")
        << MessageButtons::OkCancel << int(Qt::Key_Return) << QString() << AnswerOk << okCancel;
    QTest::newRow("OK/Cancel, Esc")
        << MessageButtons::OkCancel << int(Qt::Key_Escape) << QString() << AnswerCancel << okCancel;
    // With OK as the only button, the row expects Escape to answer OK rather than Cancel.
    QTest::newRow("OK only, Esc") << MessageButtons::Ok << int(Qt::Key_Escape) << QString()
                                  << AnswerOk << QStringList{"OK"};
    QTest::newRow("Yes/No/Cancel, Enter")
        << ask << int(Qt::Key_Return) << QString() << AnswerYes << yesNoCancel;
    QTest::newRow("Yes/No/Cancel, Esc")
        << ask << int(Qt::Key_Escape) << QString() << AnswerCancel << yesNoCancel;
    // A key of 0 with a button text makes the lambda find that button by its label and click it
    // instead of pressing a key.
    QTest::newRow("Yes/No/Cancel, No")
        << ask << 0 << QStringLiteral("いいえ") << AnswerNo << yesNoCancel;
}

void ViewServicesTest::messageBoxAnswers()
{
    QFETCH(MessageButtons, kind);
    QFETCH(int, key);
    QFETCH(QString, clicked);
    QFETCH(int, answer);
    QFETCH(QStringList, buttons);
    QtMessageBoxes boxes;
    bool synced = false;
    // The test only checks that show invokes this hook before the box is answered.
    boxes.beforeShowing = [&synced] { synced = true; };
    QString title;
    QString text;
    QStringList shownButtons;
    // show blocks in the box's modal loop until this lambda answers the box, so everything
    // captured here is set by the time show returns.
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        QAbstractButton* toClick = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            shownButtons << button->text();
            if (button->text() == clicked)
                toClick = button;
        }
        // Rows with no button text match no label and fall through to the key click.
        if (toClick)
            toClick->click();
        else
            QTest::keyClick(box, Qt::Key(key));
    });
    const int given =
        boxes.show(QStringLiteral("一行目\n二行目"), QStringLiteral("メッセージ"), kind);
    QCOMPARE(given, answer);
    QVERIFY(synced);
    QCOMPARE(title, QStringLiteral("メッセージ"));
    QCOMPARE(text, QStringLiteral("一行目\n二行目"));
    // Sorting makes the comparison independent of the order in which the style lays out the
    // buttons.
    shownButtons.sort();
    QCOMPARE(shownButtons, buttons);
}

void ViewServicesTest::fileDialogsOfferTheKindAndAddItsSuffix()
{
    QTemporaryDir folder;
    QtFileDialogs dialogs;
    FileChoice choice;
    choice.purpose = FileChoice::Purpose::Save;
    choice.title = QStringLiteral("組写真に名前を付けて保存");
    choice.filterName = QStringLiteral("組写真");
    choice.patterns = {QStringLiteral("*.tavro")};
    choice.folder = folder.path();
    choice.suggestedName = QStringLiteral("無題");
    QString caption;
    QStringList filters;
    QString startFolder;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        startFolder = dialog->directory().path();
        dialog->selectFile(QStringLiteral("夏の旅"));
        static_cast<QDialog*>(dialog)->accept();
    });
    // The file is chosen by its bare name; chooseFile returns it in the start folder with the
    // pattern's suffix added, so "夏の旅" becomes folder/夏の旅.tavro.
    QCOMPARE(dialogs.chooseFile(choice), folder.filePath(QStringLiteral("夏の旅.tavro")));
    QCOMPARE(caption, choice.title);
    // The filter is built as the name followed by its patterns in parentheses.
    QCOMPARE(filters, QStringList{QStringLiteral("組写真 (*.tavro)")});
    QCOMPARE(startFolder, folder.path());

    choice.purpose = FileChoice::Purpose::Open;
    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Escaping the dialog cancels it, and a cancelled choice comes back as an empty string.
    QCOMPARE(dialogs.chooseFile(choice), QString());
}

void ViewServicesTest::modalFormRunsUntilHiddenOrDestroyed()
{
    RunningProgram program;
    SettingsDialog& dialog = program.app->settingsDialog();
    bool shownModal = false;
    // The single-shot timer fires inside the modal loop that showModal runs. It records whether
    // the view is shown application-modal, and hiding the dialog must then end that loop so that
    // showModal returns.
    QTimer::singleShot(0, [&] {
        FormView* view = program.view("Form7");
        shownModal = view && view->isVisible() && view->windowModality() == Qt::ApplicationModal;
        dialog.hide();
    });
    dialog.showModal();
    QVERIFY(shownModal);
    program.settle();
    QVERIFY(!program.view("Form7")->isVisible());
    // Once settled, the hidden view must also be set back to non-modal.
    QCOMPARE(program.view("Form7")->windowModality(), Qt::NonModal);

    // Destroyed while it is shown modal: the loop ends and the view lets go of it.
    QPointer<FormView> view = program.view("Form7");
    // unload runs from inside the modal loop; afterEvent then processes what the unload left
    // pending.
    QTimer::singleShot(0, [&] { program.app->unload(7); });
    program.app->settingsDialog().showModal();
    program.app->afterEvent();
    QVERIFY(!program.app->isLoaded(7));
    // The view is destroyed through deferred deletion, so those events are delivered explicitly
    // before the QPointer is checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(view.isNull());
}

void ViewServicesTest::timersTickThroughEventsWithoutReentry()
{
    QtTimers timers;
    int delivered = 0;
    // Every tick passes through deliver, so counting its calls shows that each of the three ticks
    // went this way.
    timers.deliver = [&delivered](const std::function<void()>& tick) {
        ++delivered;
        tick();
    };
    const quint64 key = 7;
    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    timers.start(key, 1, [&] {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        // A long tick lets events run; its own timer must not tick inside it.
        QTest::qWait(5);
        --depth;
        if (ticks == 3)
            timers.stop(key);
    });
    QTRY_COMPARE(ticks, 3);
    QVERIFY(!timers.isRunning(key));
    // An extra 20 ms without a fourth tick shows that stop took effect.
    QTest::qWait(20);
    QCOMPARE(ticks, 3);
    QCOMPARE(deepest, 1);
    QCOMPARE(delivered, 3);

    // Restarting from inside a tick replaces the timer.
    int restarted = 0;
    // The first tick restarts the same key with a new callback from inside itself. The test only
    // requires that ticking carries on afterwards, and the stop that follows ends whichever timer
    // is left.
    timers.start(key, 1, [&] {
        if (++restarted == 1)
            timers.start(key, 1, [&] { ++restarted; });
        else
            timers.stop(key);
    });
    QTRY_VERIFY(restarted >= 2);
    // The timer's callbacks capture locals by reference, so it is stopped before they go out of
    // scope.
    timers.stop(key);
}

void ViewServicesTest::failingHandlerEndsOnlyItsEvent()
{
    RunningProgram program;
    MainWindow& main = program.app->mainWindow();
    main.Command6.on.click = [] { throw PlatformError(QStringLiteral("a failing step")); };
    // ignoreMessage also fails the test if this warning never appears, so the failing handler's
    // message must be logged with the "tavro: " prefix.
    QTest::ignoreMessage(QtWarningMsg, "tavro: a failing step");
    QTest::mouseClick(program.widget("Form1", "Command6"), Qt::LeftButton);
    program.settle();
    // The program goes on: the next event runs.
    QTest::mouseClick(program.widget("Form1", "Check2"), Qt::LeftButton);
    // The control's value changes at the click itself; settling then lets the widget show the
    // checked state.
    QCOMPARE(main.Check2.value(), 1);
    program.settle();
    QVERIFY(qobject_cast<QAbstractButton*>(program.widget("Form1", "Check2"))->isChecked());
}

void ViewServicesTest::snapshotIsTheClientAreaAsShown()
{
    RunningProgram program;
    MainWindow& main = program.app->mainWindow();
    const QImage shot = snapshotForm(main);
    // Integer division gives 410 by 472 pixels.
    QCOMPARE(shot.size(), QSize(6150 / 15, 7080 / 15));
    const TwipsScale scale = TwipsScale::of(main);
    auto area = [&](const Control& control) {
        // Shrinking each side by 2 pixels keeps the control's border out of the colour count.
        return scale.pixelRect(control.left(), control.top(), control.width(), control.height())
            .adjusted(2, 2, -2, -2);
    };
    // rgb() of the converted colour is opaque, which matches the alpha that commonestColour
    // forces.
    QCOMPARE(commonestColour(shot, area(main.Text2)), toQColor(rgb(0xC0, 0xFF, 0xC0)).rgb());
    QCOMPARE(commonestColour(shot, area(main.File1)), toQColor(rgb(0xC0, 0xFF, 0xFF)).rgb());
    // The line along the top edge is drawn on the window.
    QCOMPARE(shot.pixel(100, 0) | 0xFF000000u, qRgb(0, 0, 0));

    // A hidden window is drawn too, without being shown.
    const QImage dialog = snapshotForm(program.app->settingsDialog());
    // 3240/15 and 4215/15 give 216 by 281 pixels.
    QCOMPARE(dialog.size(), QSize(3240 / 15, 4215 / 15));
    QVERIFY(!program.view("Form7")->isVisible());
}

void ViewServicesTest::renditionsArriveOffTheInterfaceThreadAndRepaint()
{
    RunningProgram program;
    QImage blue(800, 600, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString file = program.folder.filePath(QStringLiteral("photo.bmp"));
    QVERIFY(blue.save(file, "BMP"));
    QImage sheetSized(8, 6, QImage::Format_RGB32);
    sheetSized.fill(Qt::red); // not what the file holds: shows which one is drawn

    // A tile far larger on the sheet than its own image.
    SheetWindow& sheet = program.app->sheetWindow();
    ImageElement& tile = sheet.createTile(1);
    tile.setPicture(Picture::fromFile(sheetSized, QSize(800, 600), file));
    // 400*15 by 300*15 makes the tile 400 by 300 pixels, so the inside rectangle, 20 to 379 by 20
    // to 279, stays 20 pixels clear of every edge.
    tile.setGeometry(0, 0, 400 * 15, 300 * 15);
    tile.setVisible(true);
    sheet.show();
    program.settle();
    QWidget* canvas = program.widget("Form2", "Picture1");
    QVERIFY(canvas && canvas->isVisible());
    const QRect inside(20, 20, 360, 260);
    // Before any rendition arrives, the canvas draws the tile's own 8 by 6 red image, enlarged.
    QCOMPARE(commonestColour(canvas->grab().toImage(), inside), qRgb(255, 0, 0));

    // Once the store holds a rendition decoded from the file, the canvas shows blue even though
    // the test never asked for a repaint.
    QTRY_COMPARE(program.app->pictureStore().held().size(), std::size_t(1));
    QCOMPARE(program.app->pictureStore().held().front().source, file);
    QCOMPARE(commonestColour(canvas->grab().toImage(), inside), qRgb(0, 0, 255));

    // Whatever arrives later, the views showing that picture repaint by themselves.
    QTest::qWait(50);
    PaintCounter paints(canvas);
    program.app->pictureStore().request(tile.picture(), QSize(600, 450), RenditionPriority::Now);
    QTRY_VERIFY(program.app->pictureStore().isReady(tile.picture(), QSize(600, 450)));
    QTRY_VERIFY(paints.count > 0);
}

void ViewServicesTest::clipboardCarriesPictures()
{
    QtClipboard clipboard;
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    clipboard.setPicture(Picture::fromImage(image, QStringLiteral("tile")));
    const Picture back = clipboard.picture();
    QCOMPARE(back.naturalSize(), QSize(7, 5));
    // The source reads "clipboard" whatever name the picture was given when it was set.
    QCOMPARE(back.source(), QStringLiteral("clipboard"));
    QCOMPARE(back.image().pixel(3, 2), qRgb(255, 0, 0));
    clipboard.clear();
    QVERIFY(clipboard.picture().isNull());
    clipboard.setPicture(Picture::fromImage(image, QStringLiteral("tile")));
    // Setting a null picture empties the clipboard just as clear does.
    clipboard.setPicture(Picture());
    QVERIFY(clipboard.picture().isNull());
}

void ViewServicesTest::clipboardOffersPictureFiles_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("PNG") << QStringLiteral("image/png");
    QTest::newRow("BMP") << QStringLiteral("image/bmp");
}

void ViewServicesTest::clipboardOffersPictureFiles()
{
    QFETCH(QString, type);
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A single blue corner pixel shows that orientation and exact pixel values survive encoding.
    image.setPixel(6, 4, qRgb(0, 0, 255));
    QtClipboard clipboard;
    clipboard.setPicture(Picture::fromImage(image, QStringLiteral("tile")));
    // Reading the system clipboard directly checks what other programs would receive.
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    QVERIFY(offered);
    QVERIFY(offered->formats().contains(type));
    const QImage file = QImage::fromData(offered->data(type));
    QCOMPARE(file.size(), QSize(7, 5));
    QCOMPARE(file.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(file.pixel(6, 4), qRgb(0, 0, 255));
}

void ViewServicesTest::progressDialogShowsOnlyForLongSteps()
{
    QtProgress progress;
    // A 2000 ms delay against a 30 ms step means the dialog should never appear; the watch timer
    // looks for it every 5 ms.
    progress.dialogDelayMs = 2000;
    QTimer watch;
    bool sawDialog = false;
    watch.callOnTimeout([&sawDialog] { sawDialog = sawDialog || shownProgressDialog(); });
    watch.start(5);
    progress.run(QStringLiteral("短い"), [] { QThread::msleep(30); });
    QVERIFY(!sawDialog);

    // A long step: the dialog shows its text while timers keep running; the step ends
    // once the dialog has been seen.
    progress.dialogDelayMs = 50;
    // The watch timer writes seen and the step's loop reads it. Because that loop never runs
    // events, the step can finish only if it runs off this thread, and the atomic keeps the shared
    // read and write well-defined.
    std::atomic<bool> seen = false;
    QImage label;
    int ticks = 0;
    // callOnTimeout adds a second connection, so the first lambda keeps running alongside this
    // one.
    watch.callOnTimeout([&] {
        QProgressDialog* dialog = shownProgressDialog();
        if (!dialog || seen)
            return;
        if (auto* text = dialog->findChild<QLabel*>()) {
            QCOMPARE(text->text(), QStringLiteral("画像を保存しています。"));
            label = text->grab().toImage();
        }
        seen = true;
    });
    QTimer ticker;
    ticker.callOnTimeout([&ticks] { ++ticks; });
    ticker.start(10);
    // The step ends only after the dialog has been seen, so run cannot return before the dialog
    // appears.
    progress.run(QStringLiteral("画像を保存しています。"), [&seen] {
        while (!seen)
            QThread::msleep(5);
    });
    QVERIFY(!label.isNull());
    QVERIFY(ticks > 0);
    QVERIFY(!shownProgressDialog());
    // The text is drawn: the label holds pixels of another colour than its background.
    const QRgb background = commonestColour(label, label.rect());
    int inked = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            inked += (label.pixel(x, y) | 0xFF000000u) != background;
    QVERIFY2(inked > 20, qPrintable(QStringLiteral("%1 inked pixels").arg(inked)));
}

void ViewServicesTest::progressPassesOnFailures()
{
    QtProgress progress;
    // run passes the step's exception on to its caller, keeping its type.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             progress.run(QString(), [] { throw std::runtime_error("full"); }));
}

void ViewServicesTest::initTestCase()
{
    // The program's standard dialogs speak Japanese.
    QVERIFY(installQtTranslations());
    // Looking up one known QFileDialog string confirms that Qt's own translations are active.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("アドレス:"));
}

void ViewServicesTest::folderPickerShowsThePromptAndCancelGivesNothing()
{
    QTemporaryDir folder;
    QtFolderPicker picker;
    QString caption;
    QString prompt;
    QStringList texts;
    whenModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // The prompt counts only if a visible label repeats the caption.
            if (label->isVisible() && label->text() == caption)
                prompt = label->text();
            texts << label->text();
        }
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            texts << button->text() << button->toolTip();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QCOMPARE(picker.pickFolder(QStringLiteral("保存したいホルダーを選択してください。")),
             QString());
    QCOMPARE(caption, QStringLiteral("保存したいホルダーを選択してください。"));
    QCOMPARE(prompt, caption);
    // Qt's own texts are Japanese: none of the English ones is left.
    for (const char* english : {"Look in:", "&Choose", "Choose", "Cancel", "&Cancel", "Directory:",
                                "Files of type:", "Back", "Create New Folder", "Detail View"})
        QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);
    QVERIFY(texts.contains(QStringLiteral("キャンセル")));

    whenModal([&folder](QWidget* dialog) {
        // This time the QFileDialog is a child of the modal widget. Accepting it at the temporary
        // folder makes pickFolder return that path.
        auto* chooser = dialog->findChild<QFileDialog*>();
        QVERIFY(chooser);
        chooser->setDirectory(folder.path());
        static_cast<QDialog*>(chooser)->accept();
    });
    QCOMPARE(picker.pickFolder(QStringLiteral("フォルダを指定します。")), folder.path());
}

QTEST_MAIN(ViewServicesTest)
#include "view_services_test.moc"
