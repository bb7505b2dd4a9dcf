// The gesture component: raw input in, the program's events out, in the order and to
// the elements the windows expect.

#include "quiet_services.h"

#include "app/program.h"
#include "forms/gesture_composer.h"
#include "session/windows/sheet_window.h"
#include "session/windows/title_dialog.h"

#include <QTest>

using namespace tavro;

namespace {

// One raw input: what happened over which point (x only: the strip below).
struct Input
{
    // Press and SecondPress both call press, with SecondPress setting the double-click flag. Drop
    // calls drop, which takes no buttons.
    enum Kind
    {
        Press,
        SecondPress, // the second press of a double-click
        Move,
        Release,
        Drop
    };
    Kind kind;
    double x;
    // With this default, {I::Press, 110} is a left press. On a Move, 0 means no button is held.
    int buttons = LeftButton; // the button pressed or released; the buttons held on a move
};

// Tiles 1 and 2 side by side, 100 twips wide each, the window's background beyond.
class StripSpace : public PointerSpace
{
public:
    explicit StripSpace(SheetWindow& sheet) : sheet_(sheet) {}

    // Negative x lies outside every window and gives an empty handle. Below 200, x picks tile (x /
    // 100) + 1, so 150 gives tile 2; from 200 on, it is the sheet's background.
    ElementHandle elementAt(QPointF point) const override
    {
        if (point.x() < 0)
            return {};
        if (point.x() < 200)
            return ElementHandle::of(sheet_.Imagex.at(int(point.x()) / 100 + 1));
        return ElementHandle::of(sheet_);
    }
    // Subtracts the tile's left edge, so 150 over tile 2 becomes 50. Any other element, the window
    // included, keeps the strip's own x, so the window logs x300 for 300.
    QPointF toElement(const ElementHandle& element, QPointF point) const override
    {
        for (int k = 1; k <= 2; ++k) {
            if (element == ElementHandle::of(sheet_.Imagex.at(k)))
                return point - QPointF((k - 1) * 100, 0);
        }
        return point;
    }

private:
    SheetWindow& sheet_;
};

// The strip, with two more windows to its right, as a desktop window sees the screen: a
// release from 1000 twips on lies over a second strip (1000 is its 0), from 2000 on over
// no window.
class ScreenSpace : public StripSpace
{
public:
    ScreenSpace(SheetWindow& sheet, const PointerSpace& second) : StripSpace(sheet), second_(second)
    {
    }
    // From 2000 there is no place. From 1000 the point goes to the second space shifted by 1000,
    // so 1150 becomes 150 there, which is tile 2 at x50. Below 1000 the point stays in this strip.
    DropPlace dropPlaceAt(QPointF point) const override
    {
        if (point.x() >= 2000)
            return {};
        if (point.x() >= 1000)
            return {&second_, point - QPointF(1000, 0)};
        return {this, point};
    }

private:
    const PointerSpace& second_;
};

// Two tiles with every handler replaced by one that appends a line to log, so a test compares the
// exact sequence of events each gesture produced.
struct Fixture
{
    QuietServices quiet;
    Program app{quiet.services};
    SheetWindow& sheet = app.sheetWindow();
    StripSpace space{sheet};
    QStringList log;

    Fixture()
    {
        // A failing event's failure comes out of it, as the driver has it.
        app.setFailureListener([](const std::exception&) { throw; });
        // The tiles exist before their handlers are set: Imagex.on holds one set of handlers
        // shared by every tile, and each call receives the tile's index.
        for (int k = 1; k <= 2; ++k)
            sheet.createTile(k);
        auto& tiles = sheet.Imagex.on;
        tiles.mouseDown = [this](int k, int b, double x, double) { note("down", k, b, x); };
        tiles.mouseMove = [this](int k, int b, double x, double) {
            note("move", k, b, x);
            // The first left-button move over tile 1 starts a drag. From then on, moves and
            // presses reach no handler until the release drops.
            if (b == LeftButton && k == 1)
                app.beginDrag(sheet.Imagex.at(1)); // tile 1 is dragged, as the sheet is
        };
        tiles.mouseUp = [this](int k, int b, double x, double) { note("up", k, b, x); };
        tiles.click = [this](int k) { log << QStringLiteral("click %1").arg(k); };
        tiles.dblClick = [this](int k) { log << QStringLiteral("dblclick %1").arg(k); };
        tiles.dragDrop = [this](int k, double x, double) { note("drop", k, 0, x); };
        sheet.on.mouseDown = [this](int b, double x, double) { note("down", 0, b, x); };
        sheet.on.mouseMove = [this](int b, double x, double) { note("move", 0, b, x); };
        sheet.on.mouseUp = [this](int b, double x, double) { note("up", 0, b, x); };
        sheet.on.click = [this] { log << QStringLiteral("click 0"); };
        sheet.on.dragDrop = [this](double x, double) { note("drop", 0, 0, x); };
    }

    // Element 0 is the window.
    void note(const char* what, int element, int buttons, double x)
    {
        // For example, a left press at 10 over tile 1 gives "down 1 b1 x10", and a drop logs b0.
        log << QStringLiteral("%1 %2 b%3 x%4").arg(what).arg(element).arg(buttons).arg(x);
    }

    void feed(const QList<Input>& inputs)
    {
        GestureComposer& gestures = app.gestures();
        for (const Input& input : inputs) {
            const QPointF at(input.x, 0);
            switch (input.kind) {
            case Input::Press:
            case Input::SecondPress:
                gestures.press(space, at, input.buttons, input.kind == Input::SecondPress);
                break;
            case Input::Move:
                gestures.move(space, at, input.buttons);
                break;
            case Input::Release:
                // The last argument is the set of buttons still held after this release. For
                // example, with right and left held, releasing left leaves right, so the element
                // the pointer is captured by keeps receiving events.
                gestures.release(space, at, input.buttons, gestures.heldButtons() & ~input.buttons);
                break;
            case Input::Drop:
                gestures.drop(space, at);
                break;
            }
        }
    }
};

} // namespace

// Lets QList<Input> be a QTest data column.
Q_DECLARE_METATYPE(QList<Input>)

class GestureComposerTest : public QObject
{
    Q_OBJECT

private slots:
    void pointerGestures_data()
    {
        QTest::addColumn<QList<Input>>("inputs");
        QTest::addColumn<QStringList>("events");
        using I = Input;
        // A left press at 110 is tile 2 at x10 and the release at 120 is x20. Both are over the
        // same element, so the click comes after the up.
        QTest::newRow("press and release on a tile: a click")
            << QList<I>{{I::Press, 110}, {I::Release, 120}}
            << QStringList{"down 2 b1 x10", "up 2 b1 x20", "click 2"};
        // The release at 20 lies over tile 1 but goes to tile 2, in tile 2's coordinates: 20 - 100
        // = -80.
        QTest::newRow("released over another element: that goes to the pressed one, no click")
            << QList<I>{{I::Press, 150, RightButton}, {I::Release, 20, RightButton}}
            << QStringList{"down 2 b2 x50", "up 2 b2 x-80"};
        QTest::newRow("right button: no click")
            << QList<I>{{I::Press, 150, RightButton}, {I::Release, 150, RightButton}}
            << QStringList{"down 2 b2 x50", "up 2 b2 x50"};
        // The second press logs dblclick in place of a down. Its release logs up with no click
        // after it.
        QTest::newRow("double-click: click, then double-click instead of the second press")
            << QList<I>{{I::Press, 150},
                        {I::Release, 150},
                        {I::SecondPress, 150},
                        {I::Release, 150}}
            << QStringList{"down 2 b1 x50", "up 2 b1 x50", "click 2", "dblclick 2", "up 2 b1 x50"};
        QTest::newRow("the window's background clicks too")
            << QList<I>{{I::Press, 300}, {I::Release, 310}}
            << QStringList{"down 0 b1 x300", "up 0 b1 x310", "click 0"};
        // With the right button held, the move to 300 goes to tile 2 as 200. Once no button is
        // held, the move at 300 goes to what lies under it, the window.
        QTest::newRow("moves go to the pressed element until the last button is up")
            << QList<I>{{I::Press, 150, RightButton},
                        {I::Move, 300, RightButton},
                        {I::Release, 300, RightButton},
                        {I::Move, 300, 0}}
            << QStringList{"down 2 b2 x50", "move 2 b2 x200", "up 2 b2 x200", "move 0 b0 x300"};
        // The left press at 300 is over the window, yet it goes to tile 2 as x200, because the
        // right button already holds tile 2.
        QTest::newRow("a second button goes where the first went")
            << QList<I>{{I::Press, 150, RightButton},
                        {I::Press, 300, LeftButton},
                        {I::Release, 300, LeftButton},
                        {I::Release, 300, RightButton}}
            << QStringList{"down 2 b2 x50", "down 2 b1 x200", "up 2 b1 x200", "up 2 b2 x200"};
        // The move to 20 begins the drag, so the move to 150 and the right press log nothing. The
        // release at 160 drops on tile 2 at x60, and the move at 170 afterwards reaches tile 2
        // again as x70.
        QTest::newRow("a drag: nothing sees the mouse, the release drops where it is")
            << QList<I>{{I::Press, 10},    {I::Move, 20},
                        {I::Move, 150},    {I::Press, 150, RightButton},
                        {I::Release, 160}, {I::Move, 170, 0}}
            << QStringList{"down 1 b1 x10", "move 1 b1 x20", "drop 2 b0 x60", "move 2 b0 x70"};
        QTest::newRow("dropped on the window's background")
            << QList<I>{{I::Press, 10}, {I::Move, 20}, {I::Release, 250}}
            << QStringList{"down 1 b1 x10", "move 1 b1 x20", "drop 0 b0 x250"};
        // The release at -5 hits no window, so nothing is dropped. The next press at 110 comes out
        // as an ordinary down on tile 2 at x10.
        QTest::newRow("dropped outside every window: the drag just ends")
            << QList<I>{{I::Press, 10}, {I::Move, 20}, {I::Release, -5}, {I::Press, 110}}
            << QStringList{"down 1 b1 x10", "move 1 b1 x20", "down 2 b1 x10"};
        QTest::newRow("a drop with no drag does nothing")
            << QList<I>{{I::Drop, 150}} << QStringList{};
    }

    // Besides matching the events, every row must leave no drag behind.
    void pointerGestures()
    {
        QFETCH(QList<Input>, inputs);
        QFETCH(QStringList, events);
        Fixture f;
        f.feed(inputs);
        QCOMPARE(f.log, events);
        QCOMPARE(f.app.dragSource(), nullptr);
    }

    // The drop handler throws. The fixture's failure listener makes that exception leave release,
    // and the drag must still be over afterwards.
    void aFailingDropStillEndsTheDrag()
    {
        Fixture f;
        f.sheet.Imagex.on.dragDrop = [](int, double, double) {
            throw PlatformError(QStringLiteral("no such element"));
        };
        f.feed({{Input::Press, 10}, {Input::Move, 20}});
        QVERIFY(f.app.dragSource());
        QVERIFY_THROWS_EXCEPTION(PlatformError, f.feed({{Input::Release, 150}}));
        QCOMPARE(f.app.dragSource(), nullptr);
    }

    // The fixture's strip serves as the second window. The release at 1150 drops on its tile 2 at
    // x50, and the one at 2500 is over no window.
    void aReleaseDropsInTheWindowUnderThePointer()
    {
        Fixture f;
        const ScreenSpace screen(f.sheet, f.space);
        GestureComposer& gestures = f.app.gestures();
        gestures.press(screen, QPointF(10, 0), LeftButton, false);
        gestures.move(screen, QPointF(20, 0), LeftButton);
        gestures.release(screen, QPointF(1150, 0), LeftButton, 0);
        QCOMPARE(f.log.last(), QStringLiteral("drop 2 b0 x50"));
        QCOMPARE(f.app.dragSource(), nullptr);

        gestures.press(screen, QPointF(10, 0), LeftButton, false);
        gestures.move(screen, QPointF(20, 0), LeftButton);
        const qsizetype before = f.log.size();
        gestures.release(screen, QPointF(2500, 0), LeftButton, 0);
        QCOMPARE(f.log.size(), before); // over no window: no drop, the drag just ends
        QCOMPARE(f.app.dragSource(), nullptr);
    }

    // The mouseUp handler frees tile 2 and puts a new tile in its place. The click that would
    // follow the up is not delivered, to the new tile or to any other element.
    void anElementDestroyedOnTheWayGetsNothingMore()
    {
        Fixture f;
        f.sheet.Imagex.on.mouseUp = [&f](int k, int, double, double) {
            f.sheet.destroyTile(k);
            f.app.afterEvent();
            f.sheet.createTile(k); // a new tile in its place is not the one pressed
        };
        f.feed({{Input::Press, 150}, {Input::Release, 150}});
        QCOMPARE(f.log, QStringList{"down 2 b1 x50"});
    }

    // windowPreviews picks a text box in the sheet window, which previews keys, or in the title
    // dialog, which does not. textBoxTakesItItself true leaves the text at "ab". When it is false,
    // character 65 is appended as "A" after keyPress has seen "ab".
    void keys_data()
    {
        QTest::addColumn<bool>("windowPreviews");
        QTest::addColumn<bool>("textBoxTakesItItself");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("text");
        QTest::newRow("window first where it previews keys")
            << true << false << QStringList{"window key 65", "box key 65", "box typed 65 in \"ab\""}
            << "abA";
        QTest::newRow("only the control where the window does not")
            << false << false << QStringList{"box key 65", "box typed 65 in \"ab\""} << "abA";
        QTest::newRow("a line edit that takes the character in itself")
            << true << true << QStringList{"window key 65", "box key 65", "box typed 65 in \"ab\""}
            << "ab";
    }

    void keys()
    {
        QFETCH(bool, windowPreviews);
        QFETCH(bool, textBoxTakesItItself);
        QFETCH(QStringList, events);
        QFETCH(QString, text);
        QuietServices quiet;
        Program app(quiet.services);
        TitleDialog& window = app.titleDialog(); // previews no keys
        SheetWindow& previewing = app.sheetWindow();
        TextBox& box = windowPreviews ? previewing.Text1 : window.Text1;
        QStringList log;
        // Both windows get a key logger, so a preview by the title dialog would show in the log.
        for (Form* form : std::initializer_list<Form*>{&window, &previewing})
            form->on.keyDown = [&log](int code) {
                log << QStringLiteral("window key %1").arg(code);
            };
        box.on.keyDown = [&log](int code) { log << QStringLiteral("box key %1").arg(code); };
        box.on.keyPress = [&](int code) {
            log << QStringLiteral("box typed %1 in \"%2\"").arg(code).arg(box.text());
        };
        box.setText(QStringLiteral("ab"));
        app.gestures().keyDown(ElementHandle::of(box), 65);
        app.gestures().typed(ElementHandle::of(box), 65, textBoxTakesItItself);
        QCOMPARE(log, events);
        QCOMPARE(box.text(), text);

        // Keys with no control in focus go to the window; control characters into no box.
        log.clear();
        // A key addressed to the window's own handle reaches only the window. Character 13 still
        // reaches keyPress, but the text is unchanged.
        app.gestures().keyDown(ElementHandle::of(box.form()), 112);
        app.gestures().typed(ElementHandle::of(box), 13, false);
        QCOMPARE(log, (QStringList{"window key 112", "box typed 13 in \"" + text + "\""}));
        QCOMPARE(box.text(), text);
    }

    // The wheel handler receives horizontal and vertical amounts. With Shift, (0, 120) becomes
    // (120, 0), while (30, -60) passes unchanged.
    void theWheelGoesToTheWindowUnderThePointerWhereItScrolls()
    {
        Fixture f;
        GestureComposer& gestures = f.app.gestures();
        f.sheet.on.wheel = [&f](int x, int y) {
            f.log << QStringLiteral("wheel %1 %2").arg(x).arg(y);
        };
        // Over a tile or the window's background alike; Shift turns an upright turn sideways,
        // and leaves one that is already sideways (a touchpad's) as it is.
        QVERIFY(gestures.wheel(f.space, QPointF(50, 0), QPoint(0, -120), false));
        QVERIFY(gestures.wheel(f.space, QPointF(500, 0), QPoint(0, 120), true));
        QVERIFY(gestures.wheel(f.space, QPointF(500, 0), QPoint(30, -60), true));
        QCOMPARE(f.log, (QStringList{"wheel 0 -120", "wheel 120 0", "wheel 30 -60"}));

        // Outside every window, during a drag and over a window that does not scroll by it,
        // it is not taken.
        f.log.clear();
        QVERIFY(!gestures.wheel(f.space, QPointF(-10, 0), QPoint(0, -120), false));
        // The press and move at 50 and 60 over tile 1 begin a drag, and the Drop at 60 ends it
        // before the handler is removed.
        f.feed({{Input::Press, 50}, {Input::Move, 60}});
        QVERIFY(gestures.isDragging());
        QVERIFY(!gestures.wheel(f.space, QPointF(50, 0), QPoint(0, -120), false));
        f.feed({{Input::Drop, 60}});
        f.sheet.on.wheel = nullptr;
        QVERIFY(!gestures.wheel(f.space, QPointF(50, 0), QPoint(0, -120), false));
        QVERIFY(!f.log.join(u' ').contains(QStringLiteral("wheel")));
    }

    // Only the local file's path reaches a handler; the https address never does. Tile 1 has no
    // handler, so its window takes the drop; tile 2 has its own. A drop outside every window, or
    // one with nothing local in it, returns false.
    void filesDroppedGoToTheNearestElementThatTakesThem()
    {
        Fixture f;
        GestureComposer& gestures = f.app.gestures();
        const QList<QUrl> uris{QUrl::fromLocalFile(QStringLiteral("/photos/a.jpg")),
                               QUrl(QStringLiteral("https://example.com/b.jpg"))};
        f.sheet.on.filesDropped = [&f](const QStringList& paths) {
            f.log << QStringLiteral("window ") + paths.join(u' ');
        };
        f.sheet.Imagex.at(2).on.filesDropped = [&f](const QStringList& paths) {
            f.log << QStringLiteral("tile 2 ") + paths.join(u' ');
        };
        QVERIFY(gestures.dropFiles(f.space, QPointF(50, 0), uris));       // tile 1: its window
        QVERIFY(gestures.dropFiles(f.space, QPointF(150, 0), uris));      // tile 2 takes them
        QVERIFY(!gestures.dropFiles(f.space, QPointF(-5, 0), uris));      // outside every window
        QVERIFY(!gestures.dropFiles(f.space, QPointF(50, 0), {uris[1]})); // nothing local
        QCOMPARE(f.log, (QStringList{"window /photos/a.jpg", "tile 2 /photos/a.jpg"}));

        // With the window's handler gone, nothing takes files over tile 1 or over the window's
        // background. Tile 2 still does, and the log stays at its two lines.
        f.sheet.on.filesDropped = nullptr;
        QVERIFY(!gestures.takesFilesAt(f.space, QPointF(50, 0)));
        QVERIFY(gestures.takesFilesAt(f.space, QPointF(150, 0)));
        QVERIFY(!gestures.dropFiles(f.space, QPointF(300, 0), uris));
        QCOMPARE(f.log.size(), 2);
    }

    // localhost counts as this machine, percent escapes are decoded as UTF-8 and ".." is resolved.
    // Another host, another scheme or a relative path gives no path.
    void localFilePaths_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("a local file") << "file:///home/me/a.jpg" << QStringList{"/home/me/a.jpg"};
        QTest::newRow("this machine by name")
            << "file://localhost/home/me/a.jpg" << QStringList{"/home/me/a.jpg"};
        QTest::newRow("escaped characters")
            << "file:///home/me/%E5%86%99%20%231.jpg" << QStringList{"/home/me/写 #1.jpg"};
        QTest::newRow("dots are resolved")
            << "file:///home/me/../you/a.jpg" << QStringList{"/home/you/a.jpg"};
        QTest::newRow("another machine") << "file://server/home/me/a.jpg" << QStringList{};
        QTest::newRow("not a file") << "https://example.com/a.jpg" << QStringList{};
        QTest::newRow("no absolute path") << "file:a.jpg" << QStringList{};
    }

    void localFilePaths()
    {
        QFETCH(QString, uri);
        QFETCH(QStringList, paths);
        QCOMPARE(tavro::localFilePaths({QUrl(uri)}), paths);
    }

    // The click handler replaces tile 1. The dblclick logger then never runs, since the element is
    // looked up again after the click and is no longer the one that was double-clicked. The sheet
    // has no dblClick handler, so only "click 0" follows.
    void aDoubleClickAsAWholeLooksTheElementUpAgain()
    {
        Fixture f;
        f.sheet.Imagex.on.click = [&f](int k) {
            f.log << QStringLiteral("click %1").arg(k);
            f.sheet.destroyTile(k);
            f.sheet.createTile(k);
        };
        f.app.gestures().doubleClick(ElementHandle::of(f.sheet.Imagex.at(1)));
        QCOMPARE(f.log, QStringList{"click 1"});
        f.app.gestures().doubleClick(ElementHandle::of(f.sheet));
        QCOMPARE(f.log, (QStringList{"click 1", "click 0"}));
    }
};

QTEST_MAIN(GestureComposerTest)
#include "gesture_composer_test.moc"
