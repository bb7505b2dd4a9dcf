// The sheet canvas: what the user does on the sheet with the mouse and the editors
// reaches the right element of the state, and the canvas shows the state.

#include "program_fixture.h"
#include "views/widgets/surface_canvas.h"

#include "pictures/picture_store.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

using namespace tavro;

namespace {

QImage filled(QColor colour, QSize size = QSize(8, 6))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The program with its window views and the sheet window shown with a client area of
// 800 x 500 pixels.
struct Fixture
{
    desktop::RunningProgram program;
    Application* app = program.app.get();
    SheetWindow* sheet = &program.app->sheetWindow();
    QWidget* clientArea = nullptr;
    QWidget* canvas = nullptr;

    // `photos`: sample pictures put in the working folder before start-up.
    explicit Fixture(const QStringList& photos = {}) : program(photos)
    {
        sheet->setClientGeometry(0, 0, 800 * 15, 500 * 15);
        sheet->show();
        settle();
        desktop::FormView* view = program.view("Form2");
        clientArea = view->clientArea();
        canvas = program.widget("Form2", "Picture1");
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }

    void settle() const { program.settle(); }

    // Tile k of one colour at a box in twips, as placement leaves it.
    ImageElement& tile(int k, QColor colour, QRectF box)
    {
        ImageElement& element = sheet->createTile(k);
        element.setPicture(Picture::fromImage(filled(colour), QStringLiteral("tile")));
        element.setGeometry(box.x(), box.y(), box.width(), box.height());
        element.setVisible(true);
        settle();
        return element;
    }

    Label& caption(int k, const QString& text, QPointF at)
    {
        Label& label = sheet->createCaption(k);
        label.setCaption(text);
        label.move(at.x(), at.y());
        label.bringToFront();
        label.setVisible(true);
        settle();
        return label;
    }

    // Three tiles in a row, 320 x 240 pixels each, and a caption over tile 1.
    void standardSheet()
    {
        tile(1, Qt::red, QRectF(210, 720, 4800, 3600));
        tile(2, Qt::green, QRectF(5130, 720, 4800, 3600));
        tile(3, QColor(0, 0, 255), QRectF(210, 4670, 4800, 3600));
        caption(1, QStringLiteral("caption one"), QPointF(210, 440));
    }

    // The user selects every file of the main window's list and presses "選択決定".
    void placeAllListedFiles()
    {
        MainWindow& main = app->mainWindow();
        QList<int> all;
        for (int i = 0; i < main.File1.items().size(); ++i)
            all << i;
        main.File1.setSelected(all);
        main.Command7.userClick();
        app->afterEvent();
        settle();
    }

    QPoint centreOf(const Control& element) const
    {
        return at(element.left() + element.width() / 2, element.top() + element.height() / 2);
    }

    // A point of the sheet (twips) in canvas pixels.
    QPoint at(double sheetX, double sheetY) const
    {
        return QPoint(qRound(sheetX / 15), qRound(sheetY / 15));
    }

    QPointF sheetPlace() const { return QPointF(sheet->Picture1.left(), sheet->Picture1.top()); }

    // A turn of the wheel at a point of the window's client area: the widget under it
    // gets the turn.
    void turn(QPoint at, QPoint delta, Qt::KeyboardModifiers keys = {})
    {
        QWidget* over = clientArea->childAt(at);
        over = over ? over : clientArea;
        const QPoint local = over->mapFrom(clientArea, at);
        QWheelEvent wheel(local, over->mapToGlobal(local), QPoint(), delta, Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
        settle();
    }

    // The mouse as the window system reports it, so that the toolkit routes each event
    // (the press grabs the pointer, a second click becomes a double-click). Points are
    // in `widget`'s pixels, the canvas by default.
    QPoint inWindow(QPoint point, QWidget* widget) const
    {
        widget = widget ? widget : canvas;
        return widget->mapTo(widget->window(), point);
    }
    QWindow* window() const { return clientArea->window()->windowHandle(); }
    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton, QWidget* widget = nullptr)
    {
        QTest::mousePress(window(), button, Qt::NoModifier, inWindow(point, widget));
        settle();
    }
    void moveTo(QPoint point, QWidget* widget = nullptr)
    {
        QTest::mouseMove(window(), inWindow(point, widget));
        settle();
    }
    void release(QPoint point, Qt::MouseButton button = Qt::LeftButton, QWidget* widget = nullptr)
    {
        QTest::mouseRelease(window(), button, Qt::NoModifier, inWindow(point, widget));
        settle();
    }
    void click(QPoint point, QWidget* widget = nullptr)
    {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, inWindow(point, widget));
        settle();
    }
    void doubleClick(QPoint point)
    {
        QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, inWindow(point, nullptr));
        settle();
    }

    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        press(from, button);
        moveTo((from + to) / 2);
        moveTo(to);
        release(to, button);
    }

    QLineEdit* editorShowing(const TextBox& box) const
    {
        for (QLineEdit* editor : canvas->findChildren<QLineEdit*>()) {
            if (editor->isVisible() &&
                editor->geometry() == QRect(at(box.left(), box.top()),
                                            at(box.left() + box.width(), box.top() + box.height()))
                                          .adjusted(0, 0, -1, -1))
                return editor;
        }
        return nullptr;
    }
};

} // namespace

class SheetCanvasTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void canvasStandsWhereTheSheetIsAndPaintsIt()
    {
        Fixture f;
        f.standardSheet();
        f.sheet->Picture1.setBackColor(rgb(255, 255, 255));
        f.sheet->Picture1.move(-300, 420);
        f.settle();
        QCOMPARE(f.canvas->geometry().topLeft(), QPoint(-20, 28));
        const ScreenGeometry screen = f.program.platform->screen.geometry();
        QCOMPARE(f.canvas->size(),
                 QSize(screen.widthPixels, screen.heightPixels)); // as start-up sizes it

        const QImage shown = f.canvas->grab().toImage();
        QCOMPARE(shown.pixelColor(f.at(1000, 2000)), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(f.at(6000, 2000)), QColor(Qt::green));
        QCOMPARE(shown.pixelColor(f.at(100, 100)), QColor(Qt::white));
    }

    void draggingFromOneTileToAnotherMovesTheSheetByThePointersDisplacement()
    {
        Fixture f;
        f.standardSheet();
        const QPointF before = f.sheetPlace();
        const QPoint from = f.at(1000, 2000); // tile 1
        const QPoint to = f.at(7000, 3000);   // tile 2
        f.drag(from, to);

        const QPointF moved = QPointF(to - from) * 15;
        QCOMPARE(f.sheetPlace(), before + moved);
        QCOMPARE(f.sheet->Imagex.at(1).left(), 210.0);
        QCOMPARE(f.sheet->Imagex.at(2).left(), 5130.0);
        QCOMPARE(f.sheet->Imagex.at(3).top(), 4670.0);
        QCOMPARE(f.app->dragSource(), nullptr);
        QCOMPARE(f.canvas->pos(),
                 QPoint(qRound(f.sheetPlace().x() / 15), qRound(f.sheetPlace().y() / 15)));
    }

    void placedPhotosDragTheSheetAndSelectByDoubleClick()
    {
        Fixture f({QStringLiteral("circles.jpg"), QStringLiteral("lighthouse.jpg"),
                   QStringLiteral("stripes.jpg")});
        f.placeAllListedFiles();
        QCOMPARE(f.app->mainWindow().maxid, 3);
        std::vector<QRectF> places;
        for (int k = 1; k <= 3; ++k) {
            const ImageElement& tile = f.sheet->Imagex.at(k);
            places.emplace_back(tile.left(), tile.top(), tile.width(), tile.height());
        }

        const QPoint from = f.centreOf(f.sheet->Imagex.at(1));
        const QPoint to = f.centreOf(f.sheet->Imagex.at(2));
        f.drag(from, to);
        QCOMPARE(f.sheetPlace(), QPointF(0, 120) + QPointF(to - from) * 15);
        for (int k = 1; k <= 3; ++k) {
            const ImageElement& tile = f.sheet->Imagex.at(k);
            QCOMPARE(QRectF(tile.left(), tile.top(), tile.width(), tile.height()), places[k - 1]);
        }

        f.doubleClick(f.centreOf(f.sheet->Imagex.at(2)));
        MainWindow& main = f.app->mainWindow();
        QCOMPARE(main.Label2.caption(), QStringLiteral("2"));
        QCOMPARE(main.indexn2, QStringLiteral("2"));
        QVERIFY(main.Imagex0.picture().source().endsWith(QStringLiteral("lighthouse.jpg")));

        // What the canvas shows of a tile is its photo, once the workers have decoded it.
        const ImageElement& tile = f.sheet->Imagex.at(3);
        QTRY_VERIFY(f.app->pictureStore().holdsTile(tile.picture()));
        const QImage shown = f.canvas->grab().toImage();
        const QImage photo =
            tile.picture().image().scaled(qRound(tile.width() / 15), qRound(tile.height() / 15),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QPoint corner = f.at(tile.left(), tile.top());
        const QPoint inside(photo.width() / 3, photo.height() / 2);
        const QColor expected = photo.pixelColor(inside);
        const QColor actual = shown.pixelColor(corner + inside);
        QVERIFY2(qAbs(expected.red() - actual.red()) < 24 &&
                     qAbs(expected.green() - actual.green()) < 24 &&
                     qAbs(expected.blue() - actual.blue()) < 24,
                 qPrintable(expected.name() + QStringLiteral(" vs ") + actual.name()));
    }

    void droppingOnTheSheetOrTheWindowBackground()
    {
        Fixture f;
        f.standardSheet();
        // Empty sheet to empty sheet.
        const QPoint from = f.at(10500, 400);
        const QPoint to = f.at(11000, 600);
        f.drag(from, to);
        QCOMPARE(f.sheetPlace(), QPointF(0, 120) + QPointF(to - from) * 15);

        // From the sheet up onto the window's strip above it: the sheet's top follows the
        // pointer, less the grabbed point's height on the sheet.
        f.press(f.at(10500, 600));
        f.moveTo(f.at(10500, 500));
        const QPoint windowPoint(700, 10);
        f.moveTo(windowPoint, f.clientArea);
        f.release(windowPoint, Qt::LeftButton, f.clientArea);
        QCOMPARE(f.sheet->Picture1.top(), 10 * 15 - 600.0);
        QCOMPARE(f.app->dragSource(), nullptr);
    }

    void dropsThatLeaveTheSheetWhereItWas_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("button");
        QTest::newRow("onto a caption") << QPointF(1000, 2000) << QPointF(500, 480) << 1;
        QTest::newRow("onto the album title") << QPointF(1000, 2000) << QPointF(3600, 100) << 1;
        QTest::newRow("onto the caption editor") << QPointF(1000, 2000) << QPointF(700, 550) << 1;
        QTest::newRow("with the right button") << QPointF(1000, 2000) << QPointF(7000, 3000) << 2;
        QTest::newRow("pressed on a caption") << QPointF(500, 480) << QPointF(7000, 3000) << 1;
    }

    void dropsThatLeaveTheSheetWhereItWas()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(int, button);
        Fixture f;
        f.standardSheet();
        f.sheet->Label1.setVisible(true);
        f.sheet->Label1.move(3000, 50);
        f.sheet->Text1.move(600, 480);
        f.sheet->Text1.setVisible(true);
        f.sheet->Text1.bringToFront();
        const QPointF before = f.sheetPlace();
        f.drag(f.at(from.x(), from.y()), f.at(to.x(), to.y()),
               button == 1 ? Qt::LeftButton : Qt::RightButton);
        QCOMPARE(f.sheetPlace(), before);
        QCOMPARE(f.app->dragSource(), nullptr);
    }

    void droppingOutsideTheWindowChangesNothing()
    {
        Fixture f;
        f.standardSheet();
        f.press(f.at(1000, 2000));
        f.moveTo(f.at(1200, 2000));
        f.release(QPoint(-2000, -2000));
        QCOMPARE(f.sheetPlace(), QPointF(0, 120));
        QCOMPARE(f.app->dragSource(), nullptr);
    }

    void aFailingDropStillEndsTheDrag()
    {
        Fixture f;
        f.standardSheet();
        f.sheet->Imagex.on.dragDrop = [](int, double, double) {
            throw PlatformError(QStringLiteral("no such element"));
        };
        QTest::ignoreMessage(QtWarningMsg, "tavro: no such element");
        f.drag(f.at(1000, 2000), f.at(7000, 3000));
        QCOMPARE(f.app->dragSource(), nullptr);
        QCOMPARE(f.sheetPlace(), QPointF(0, 120));
    }

    void doubleClickOnATileSelectsItWithoutMovingTheSheet()
    {
        Fixture f;
        f.standardSheet();
        f.doubleClick(f.at(7000, 3000));

        MainWindow& main = f.app->mainWindow();
        QCOMPARE(main.Label2.caption(), QStringLiteral("2"));
        QCOMPARE(main.indexn2, QStringLiteral("2"));
        QVERIFY(main.Imagex0.picture() == f.sheet->Imagex.at(2).picture());
        QCOMPARE(f.sheetPlace(), QPointF(0, 120));
        QCOMPARE(f.app->dragSource(), nullptr);
        QCOMPARE(f.sheet->controls().back(), &f.sheet->Imagex.at(2));
    }

    void clickRaisesACaptionAndDoubleClickOpensItsEditor()
    {
        Fixture f;
        f.standardSheet();
        f.caption(2, QStringLiteral("caption two"), QPointF(5130, 800));
        f.sheet->Imagex.at(2).bringToFront(); // the tile now covers its caption
        Label& first = f.sheet->Labelx.at(1);
        f.click(f.at(300, 500));
        QCOMPARE(f.sheet->controls().back(), &first);

        f.doubleClick(f.at(5200, 850));
        QCOMPARE(f.sheet->indexn3, 0); // tile 2 lies over caption 2 there: not a caption
        f.doubleClick(f.at(300, 500));
        QCOMPARE(f.sheet->indexn3, 1);
        QVERIFY(f.sheet->Text1.isVisible());
        QLineEdit* editor = f.editorShowing(f.sheet->Text1);
        QVERIFY(editor);
        QVERIFY(!editor->hasFocus()); // the user clicks into it

        f.click(editor->rect().center(), editor);
        QVERIFY(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral("abc"));
        QCOMPARE(f.sheet->Text1.text(), QStringLiteral("abc"));
        QTest::keyClick(editor, Qt::Key_Return);
        f.settle();
        QCOMPARE(first.caption(), QStringLiteral("abc"));
        QCOMPARE(f.sheet->Text1.text(), QString());
        QVERIFY(!f.sheet->Text1.isVisible());
        QVERIFY(editor->isHidden());
        QCOMPARE(editor->text(), QString());
    }

    void doubleClickOnTheTitleOpensTheTitleEditorFilled()
    {
        Fixture f;
        f.standardSheet();
        f.sheet->Label1.setVisible(true);
        f.sheet->Label1.move(3000, 50);
        f.doubleClick(f.at(3200, 150));
        QCOMPARE(f.app->module().titlesel, 1);
        QLineEdit* editor = f.editorShowing(f.sheet->Text2);
        QVERIFY(editor);
        QCOMPARE(editor->text(), f.sheet->Label1.caption());
        QCOMPARE(f.sheetPlace(), QPointF(0, 120));
    }

    void inTheSheetWindowView();

    // The wheel over a tile, the sheet or the window's grey moves the sheet as a document
    // scrolls, no further than its edges; the sheet drag's move, which the album reads.
    void theWheelScrollsTheSheet()
    {
        Fixture f;
        f.standardSheet();
        f.sheet->Picture1.setWidth(20000); // wider than the window's 12000
        QCOMPARE(f.sheetPlace(), QPointF(0, 120));
        auto turn = [&f](QPoint at, QPoint delta, Qt::KeyboardModifiers keys = {}) {
            f.turn(at, delta, keys);
        };
        const QPoint overTile(60, 120);
        QCOMPARE(f.clientArea->childAt(overTile), f.canvas);
        // 60 pixels a notch, and the sheet stops with its bottom at the window's.
        const double lowest = f.sheet->clientHeight() - f.sheet->Picture1.height();
        QVERIFY(lowest < -3000);
        turn(overTile, QPoint(0, -120));
        QCOMPARE(f.sheetPlace(), QPointF(0, 120 - 900));
        turn(overTile, QPoint(0, -240));
        QCOMPARE(f.sheetPlace(), QPointF(0, 120 - 2700));
        turn(overTile, QPoint(0, -12000));
        QCOMPARE(f.sheetPlace(), QPointF(0, lowest));
        // Shift turns it sideways; a touchpad scrolls both ways at once.
        turn(overTile, QPoint(0, -120), Qt::ShiftModifier);
        QCOMPARE(f.sheetPlace(), QPointF(-900, lowest));
        turn(overTile, QPoint(60, 30));
        QCOMPARE(f.sheetPlace(), QPointF(-450, lowest + 225));
        QCOMPARE(f.canvas->pos(), QPoint(-30, qRound((lowest + 225) / 15)));
        // Up to the top edge and no further.
        turn(QPoint(790, 490), QPoint(0, 12000));
        QCOMPARE(f.sheetPlace(), QPointF(-450, 0));
    }

    // A scroll moves the pixels already drawn and paints only the strip it shows anew; a
    // change that comes with the move, or one made out of sight, is painted all the same.
    // After each step the window shows what a full paint at the same place shows.
    void scrolledPixelsMatchAFreshPaint_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("change");
        QTest::newRow("a notch down") << QPoint(0, -120) << 0 << QString();
        QTest::newRow("further than the window") << QPoint(0, -1320) << 0 << QString();
        QTest::newRow("a notch up") << QPoint(0, 120) << 0 << QString();
        QTest::newRow("sideways") << QPoint(0, -120) << 1 << QString();
        QTest::newRow("both ways at once") << QPoint(50, -70) << 0 << QString();
        QTest::newRow("a caption edited with the move")
            << QPoint(0, -120) << 0 << QStringLiteral("caption");
        QTest::newRow("a tile moved out of sight, then shown")
            << QPoint(0, -1320) << 0 << QStringLiteral("tile");
    }
    void scrolledPixelsMatchAFreshPaint()
    {
        QFETCH(QPoint, delta);
        QFETCH(int, shift);
        QFETCH(QString, change);
        Fixture f;
        f.sheet->Picture1.setGeometry(0, 120, 1200 * 15, 1500 * 15);
        for (int k = 1; k <= 48; ++k) {
            const QRectF box(150 + (k - 1) % 6 * 2700, 150 + (k - 1) / 6 * 2700, 2400, 1800);
            f.tile(k, QColor::fromHsv(k * 37 % 360, 160 + k % 4 * 30, 200), box);
            if (k % 3 == 0)
                f.caption(k, QStringLiteral("caption %1").arg(k), box.bottomLeft());
        }
        const auto shownMatchesAFreshPaint = [&f] {
            const QImage shown =
                desktop::painted(f.clientArea).convertToFormat(QImage::Format_RGB32);
            const QImage fresh =
                f.clientArea->grab().toImage().convertToFormat(QImage::Format_RGB32);
            return !shown.isNull() && shown == fresh;
        };
        const QPoint overSheet(400, 250);
        f.turn(overSheet, QPoint(0, -120)); // the window's first scroll
        QCoreApplication::processEvents();
        QVERIFY(shownMatchesAFreshPaint());

        const double down = f.sheet->Picture1.top();
        f.app->runEvent([&] {
            if (change == QStringLiteral("caption")) // the caption of tile 6, in sight
                f.sheet->Labelx.at(6).setCaption(QStringLiteral("edited"));
            if (change == QStringLiteral("tile")) // the last row, out of sight till the scroll
                f.sheet->Imagex.at(45).move(4000, 14000);
        });
        f.turn(overSheet, delta, shift ? Qt::ShiftModifier : Qt::KeyboardModifiers());
        QCoreApplication::processEvents();
        QVERIFY(f.sheet->Picture1.top() != down || f.sheet->Picture1.left() != 0);
        QVERIFY(shownMatchesAFreshPaint());
        if (change == QStringLiteral("tile")) { // where it went, not where it was
            const ImageElement& moved = f.sheet->Imagex.at(45);
            const QPoint centre = f.canvas->mapTo(f.clientArea, f.centreOf(moved));
            QCOMPARE(desktop::painted(f.clientArea).pixel(centre),
                     QColor::fromHsv(45 * 37 % 360, 160 + 45 % 4 * 30, 200).rgb());
        }
    }

    // Tiles keep their pictures compressed: the canvas has the workers decode the tiles
    // it shows, and a tile whose decoded picture was dropped meanwhile is decoded again
    // when the sheet scrolls back to it.
    void compactTilesComeBackWhenScrolledTo()
    {
        Fixture f;
        PictureStore& store = f.app->pictureStore();
        const qint64 tileBytes = 320 * 240 * 4;
        // Three decoded tiles: the window shows two, the third is decoded ahead.
        store.setTileBytes(3 * tileBytes);
        const int count = 12;
        f.sheet->Picture1.setHeight(count * 250 * 15 + 150);
        std::vector<Picture> pictures;
        for (int k = 1; k <= count; ++k) {
            QImage image(320, 240, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(k * 29, 200, 220));
            pictures.push_back(
                Picture::fromFile(image, QSize(3200, 2400), QStringLiteral("/photos/%1.jpg").arg(k))
                    .compacted());
            QVERIFY(!pictures.back().compact().isNull());
            ImageElement& element = f.sheet->createTile(k);
            element.setPicture(pictures.back());
            element.setGeometry(210, 150 + (k - 1) * 250 * 15, 4800, 3600);
            element.setVisible(true);
        }
        f.settle();
        QTRY_VERIFY(store.holdsTile(pictures.front()));
        QTRY_COMPARE(store.pendingTiles(), 0);

        const QPoint overSheet(700, 250);
        f.turn(overSheet, QPoint(0, -60000)); // to the bottom
        QTRY_VERIFY(store.holdsTile(pictures.back()));
        QTRY_COMPARE(store.pendingTiles(), 0);
        // Of the top's two tiles the one drawn less recently goes: which one that is
        // depends on which arrived last from the workers (its box is drawn on arrival).
        const auto dropped = std::find_if(pictures.begin(), pictures.begin() + 2,
                                          [&](const Picture& p) { return !store.holdsTile(p); });
        QVERIFY(dropped != pictures.begin() + 2);
        QVERIFY(store.heldTileBytes() <= 3 * tileBytes);

        f.turn(overSheet, QPoint(0, 60000)); // back to the top
        QTRY_VERIFY(store.holdsTile(*dropped));
    }

    void tileMouseEventsAreRelativeToTheTileAndGoToThePressedTile()
    {
        Fixture f;
        f.standardSheet();
        QList<QVariantList> seen;
        f.sheet->Imagex.on.mouseUp = [&](int tile, int button, double x, double y) {
            seen.append({tile, button, x, y});
        };
        // Right press on tile 1, released over tile 2: the release goes to tile 1.
        f.press(f.at(1005, 2010), Qt::RightButton);
        f.release(f.at(7005, 2010), Qt::RightButton);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0], (QVariantList{1, RightButton, 7005.0 - 210, 2010.0 - 720}));
    }
};

// The canvas inside the program's own sheet window: its view places it, runs its events
// and sees the keys first.
void SheetCanvasTest::inTheSheetWindowView()
{
    desktop::RunningProgram program(
        {QStringLiteral("circles.jpg"), QStringLiteral("lighthouse.jpg")});
    MainWindow& main = program.app->mainWindow();
    SheetWindow& sheet = program.app->sheetWindow();
    main.menuItem(QStringLiteral("m11"), 1).userClick(); // captions with the file name
    main.File1.setSelected({0, 1});
    main.Command7.userClick();
    program.settle();
    auto* canvas = dynamic_cast<desktop::SurfaceCanvas*>(program.widget("Form2", "Picture1"));
    QVERIFY(canvas && canvas->isVisible());
    QWindow* window = program.view("Form2")->windowHandle();
    const TwipsScale scale = TwipsScale::of(sheet);
    auto pointOf = [&](const Control& element) {
        const QPoint onSheet = scale.pixelPoint(element.left() + element.width() / 2,
                                                element.top() + element.height() / 2);
        return canvas->mapTo(canvas->window(), onSheet);
    };

    const QPoint from = pointOf(sheet.Imagex.at(1));
    const QPoint to = pointOf(sheet.Imagex.at(2));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
    program.settle();
    const QPointF moved(scale.twipsX(to.x() - from.x()), scale.twipsY(to.y() - from.y()));
    QCOMPARE(QPointF(sheet.Picture1.left(), sheet.Picture1.top()), QPointF(0, 120) + moved);
    QCOMPARE(canvas->pos(), scale.pixelPoint(sheet.Picture1.left(), sheet.Picture1.top()));

    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, pointOf(sheet.Labelx.at(2)));
    program.settle();
    QCOMPARE(sheet.indexn3, 2);
    QList<QLineEdit*> shown;
    for (QLineEdit* each : canvas->findChildren<QLineEdit*>())
        if (each->isVisible())
            shown << each;
    QCOMPARE(shown.size(), 1);
    QLineEdit* editor = shown.first();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      editor->mapTo(editor->window(), editor->rect().center()));
    QVERIFY(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral("lake"));
    QTest::keyClick(editor, Qt::Key_Return);
    program.settle();
    QCOMPARE(sheet.Labelx.at(2).caption(), QStringLiteral("lake"));
    QVERIFY(editor->isHidden());

    // The window sees the keys typed into an editor first.
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, pointOf(sheet.Labelx.at(1)));
    program.settle();
    main.setWindowState(WindowState::Minimized);
    program.settle();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      editor->mapTo(editor->window(), editor->rect().center()));
    QTest::keyClick(editor, Qt::Key_F1);
    program.settle();
    QCOMPARE(main.windowState(), WindowState::Normal);
    QCOMPARE(sheet.Text1.text(), QString());

    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, pointOf(sheet.Imagex.at(1)));
    program.settle();
    QCOMPARE(main.indexn2, QStringLiteral("1"));
}

QTEST_MAIN(SheetCanvasTest)
#include "sheet_canvas_test.moc"
