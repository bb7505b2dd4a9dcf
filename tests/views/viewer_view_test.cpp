// The viewer on screen: the picture moved and resized with real mouse input, the rubber
// band seen over the picture, and the picture drawn from its file at the size shown, and
// drawn again when a sharper one arrives.

#include "program_fixture.h"

#include "output/album_picture.h"
#include "pictures/picture_store.h"
#include "services/worker_pool.h"
#include "session/application.h"
#include "session/windows/display_box.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"
#include "viewer/viewer_renditions.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <future>
#include <latch>
#include <limits>

using namespace tavro;

namespace {

const QColor PictureColour(0, 0, 255);

// The program with the viewer shown, maximised on the offscreen screen.
struct Fixture
{
    desktop::RunningProgram program;
    ViewerWindow& viewer = program.app->viewer();
    QWidget* clientArea = nullptr;

    Fixture()
    {
        viewer.show();
        program.settle();
        desktop::FormView* view = program.view("Form3");
        clientArea = view->clientArea();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY(view->windowState() & Qt::WindowMaximized);
        program.settle();
    }

    QImage shown() const { return clientArea->grab().toImage(); }
    QColor background() const { return toQColor(viewer.backColor()); }

    QWindow* window() const { return clientArea->window()->windowHandle(); }
    QPoint inWindow(QPoint point) const { return clientArea->mapTo(clientArea->window(), point); }
    void press(QPoint at, Qt::MouseButton button)
    {
        QTest::mousePress(window(), button, Qt::NoModifier, inWindow(at));
        program.settle();
    }
    void moveTo(QPoint at)
    {
        QTest::mouseMove(window(), inWindow(at));
        program.settle();
    }
    void release(QPoint at, Qt::MouseButton button)
    {
        QTest::mouseRelease(window(), button, Qt::NoModifier, inWindow(at));
        program.settle();
    }
};

// Pixels of `row` between `from` and `to` (excluded) that are not `colour`.
int pixelsOtherThan(const QImage& image, QColor colour, int row, int from, int to)
{
    int count = 0;
    for (int x = from; x < to; ++x)
        count += image.pixelColor(x, row) != colour;
    return count;
}

// Fine upright stripes, 4 pixels black and 4 white: grey once shrunk tenfold.
QImage stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int x = 0; x < size.width(); ++x) {
        const QRgb colour = (x / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(x, y, colour);
    }
    return image;
}

// The largest difference in grey between neighbouring stretches of 8 pixels along
// `row`: near 255 where stripes show, small where they are blurred to grey.
int contrast(const QImage& image, int row, int from, int to)
{
    int lightest = 0;
    int darkest = 255;
    for (int x = from; x < to; ++x) {
        const int grey = qGray(image.pixel(x, row));
        lightest = std::max(lightest, grey);
        darkest = std::min(darkest, grey);
    }
    return lightest - darkest;
}

// Pixels of `row` whose grey is far from `expected`'s there, inside a frame's edges.
int pixelsUnlike(const QImage& image, const QImage& expected, int row)
{
    int count = 0;
    for (int x = 1; x + 1 < expected.width(); ++x)
        count += qAbs(qGray(image.pixel(x, row)) - qGray(expected.pixel(x, row))) > 32;
    return count;
}

// Holds every thread of the worker pool (it runs as many as the machine has) until
// opened, so that a decode asked for now arrives only once the test lets it.
class WorkerGate
{
public:
    explicit WorkerGate(WorkerPool& workers)
    {
        const int threads = QThread::idealThreadCount();
        auto started = std::make_shared<std::latch>(threads);
        const std::shared_future<void> opened = open_.get_future().share();
        for (int i = 0; i < threads; ++i)
            workers.start(
                [started, opened] {
                    started->count_down();
                    opened.wait();
                },
                std::numeric_limits<int>::max());
        started->wait();
    }
    ~WorkerGate() { open(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    void open()
    {
        if (!opened_)
            open_.set_value();
        opened_ = true;
    }

private:
    std::promise<void> open_;
    bool opened_ = false;
};

// Message boxes answered at once, running `whileOpen` as if the box were on screen.
class KeyTakingMessages : public MessageBoxService
{
public:
    int show(const QString& text, const QString&, MessageButtons) override
    {
        texts << text;
        if (whileOpen)
            whileOpen();
        return AnswerOk;
    }

    std::function<void()> whileOpen;
    QStringList texts;
};

} // namespace

class ViewerViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void pictureMovesWithTheDragAndTheRubberBandShowsOverItUntilRelease()
    {
        Fixture f;
        QImage blue(64, 48, QImage::Format_RGB32);
        blue.fill(PictureColour);
        f.viewer.Image1.setPicture(Picture::fromImage(blue, QStringLiteral("test")));
        f.viewer.Image1.setGeometry(200 * 15, 150 * 15, 240 * 15, 180 * 15);
        f.program.settle();
        QImage before = f.shown();
        QCOMPARE(before.pixelColor(205, 155), PictureColour);
        QCOMPARE(before.pixelColor(435, 325), PictureColour);
        QCOMPARE(before.pixelColor(460, 350), f.background());

        // Left button: the outline follows the pointer over the picture, the picture lands
        // on the drop.
        f.press({320, 240}, Qt::LeftButton);
        f.moveTo({340, 255});
        f.moveTo({360, 270});
        const QImage dragging = f.shown();
        QVERIFY(pixelsOtherThan(dragging, PictureColour, 181, 260, 420) > 0);
        f.release({360, 270}, Qt::LeftButton);
        QCOMPARE(f.viewer.Image1.left(), 240 * 15.0);
        QCOMPARE(f.viewer.Image1.top(), 180 * 15.0);
        const QImage moved = f.shown();
        QCOMPARE(moved.pixelColor(205, 155), f.background());
        QCOMPARE(moved.pixelColor(475, 355), PictureColour);
        QCOMPARE(pixelsOtherThan(moved, PictureColour, 181, 245, 475), 0);

        // Right button: the band from the picture's corner to the pointer shows over the
        // picture while drawn (each move's band stays until the release, as the not-xor pen
        // leaves it); on release the picture takes the last band's size and the bands go.
        f.press({300, 250}, Qt::RightButton);
        f.moveTo({380, 300});
        f.moveTo({420, 320});
        const QImage banding = f.shown();
        QVERIFY(!f.viewer.surface().outlines.empty());
        const QColor band = banding.pixelColor(419, 250);
        QVERIFY2(band != PictureColour && band != f.background(), qPrintable(band.name()));
        QVERIFY(banding.pixelColor(379, 250) != PictureColour);
        QCOMPARE(pixelsOtherThan(banding, PictureColour, 250, 381, 417), 0);
        QVERIFY(pixelsOtherThan(banding, PictureColour, 319, 241, 419) > 0);
        f.release({420, 320}, Qt::RightButton);
        QVERIFY(f.viewer.surface().outlines.empty());
        QCOMPARE(f.viewer.Image1.width(), 180 * 15.0);
        QCOMPARE(f.viewer.Image1.height(), 140 * 15.0);
        const QImage resized = f.shown();
        QCOMPARE(pixelsOtherThan(resized, PictureColour, 250, 241, 419), 0);
        QCOMPARE(pixelsOtherThan(resized, PictureColour, 299, 241, 419), 0);
        QCOMPARE(resized.pixelColor(425, 250), f.background());
    }

    // The tile keeps a sheet-size copy in which fine detail is lost; the viewer shows the
    // picture decoded from its file at the size it draws it.
    void showsThePictureFromItsFileNotTheTilesCopyEnlarged()
    {
        Fixture f;
        const QString file = f.program.folder.filePath(QStringLiteral("stripes.bmp"));
        QVERIFY(stripes(QSize(1600, 1200)).save(file));
        auto loaded = f.program.platform->pictures.load(file, QSize(160, 120));
        if (const auto* error = std::get_if<PictureLoadError>(&loaded))
            QFAIL(qPrintable(error->reason));
        const Picture picture = std::get<Picture>(loaded);
        QVERIFY(contrast(picture.image().convertToFormat(QImage::Format_RGB32), 60, 20, 140) < 100);

        Application& app = *f.program.app;
        ImageElement& tile = app.sheetWindow().createTile(1);
        tile.setPicture(picture);
        tile.setGeometry(210, 720, 2400, 1800);
        tile.setVisible(true);
        app.mainWindow().maxid = 1;
        app.mainWindow().indexn2 = QStringLiteral("1");
        app.mainWindow().Command8.userClick();
        app.afterEvent();
        f.program.settle();

        const QSize drawn = viewerDrawnSize(app, picture);
        QTRY_VERIFY(app.pictureStore().isReady(picture, drawn));
        f.program.settle();
        const ImageElement& image = f.viewer.Image1;
        QVERIFY(image.isVisible());
        const QRect box(qRound(image.left() / 15), qRound(image.top() / 15),
                        qRound(image.width() / 15), qRound(image.height() / 15));
        QVERIFY(box.width() > 300);
        const QImage shown = f.shown();
        const int row = box.center().y();
        QVERIFY(contrast(shown, row, box.center().x() - 8, box.center().x() + 8) > 200);
    }

    void aSharperRenditionIsDrawnWhenItArrives_data()
    {
        QTest::addColumn<bool>("album");
        // The album's renditions are kept under a key of its own, not its source.
        QTest::newRow("album at natural size") << true;
        QTest::newRow("photo stretched to its box") << false;
    }

    // The viewer first draws the small copy the picture keeps, enlarged; once the store's
    // rendition arrives, the image repaints by itself with every stripe in place.
    void aSharperRenditionIsDrawnWhenItArrives()
    {
        QFETCH(bool, album);
        Fixture f;
        Application& app = *f.program.app;
        const QImage detail = stripes(QSize(600, 400));
        Picture picture;
        if (album) {
            picture = albumPicture(detail, detail.size(), qRgb(255, 255, 255));
        } else {
            const QString file = f.program.folder.filePath(QStringLiteral("stripes.bmp"));
            QVERIFY(detail.save(file));
            auto loaded = f.program.platform->pictures.load(file, QSize(60, 40));
            if (const auto* error = std::get_if<PictureLoadError>(&loaded))
                QFAIL(qPrintable(error->reason));
            picture = std::get<Picture>(loaded);
        }

        WorkerGate gate(f.program.platform->workers);
        if (album) {
            placeRealSize(app, picture, false);
        } else {
            f.viewer.Image1.setStretch(true);
            f.viewer.Image1.setPicture(picture);
            f.viewer.Image1.setGeometry(100 * 15, 50 * 15, 600 * 15, 400 * 15);
        }
        app.afterEvent();
        f.program.settle();
        QWidget* image = f.program.widget("Form3", "Image1");
        QVERIFY(image);
        QCOMPARE(image->size(), detail.size());
        const auto middle = [&] { return desktop::painted(image).pixelColor(300, 200); };
        const auto misplaced = [&] { return pixelsUnlike(desktop::painted(image), detail, 200); };
        QTRY_VERIFY(middle() != f.background() && qAbs(qGray(middle().rgb()) - 128) < 40);
        QVERIFY(misplaced() > 100);
        QVERIFY(!app.pictureStore().isReady(picture, image->size()));

        gate.open();
        QTRY_VERIFY(app.pictureStore().isReady(picture, image->size()));
        QTRY_COMPARE(misplaced(), 0);
    }

    // Once the last slide has passed, the message box goes and the desktop gives the keys
    // to whichever window it picks (here the minimised main window): the viewer the
    // slides ran in takes them back, so Esc reaches it.
    void theKeysGoBackToTheViewerWhenTheSlideshowEnds()
    {
        QTemporaryDir folder;
        for (const char* name : {"tavro01.INI", "waves.bmp", "bubbles.bmp"})
            QFile::copy(QStringLiteral(TAVRO_SAMPLES "/") + QLatin1String(name),
                        folder.filePath(QLatin1String(name)));
        desktop::QtServiceSet platform(folder.path(), folder.path());
        KeyTakingMessages messages;
        Services services = servicesOf(platform, messages);
        Program app(services);
        desktop::ViewManager views(app);
        platform.connectTo(views);
        app.launch();
        MainWindow& main = app.mainWindow();
        main.File1.setSelected({0, 1});
        main.Command7.userClick();
        app.sheetWindow().Imagex.at(1).userDblClick();
        main.menuItem(QStringLiteral("m31"), 0).userClick();
        QCoreApplication::processEvents();
        views.syncNow();
        desktop::FormView* viewer = views.viewOf(QStringLiteral("Form3"));
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QTRY_COMPARE(QApplication::activeWindow(), viewer);

        messages.whileOpen = [&views] {
            // What the desktop does around a message box: the windows drawn first, then
            // the keys left with the main window.
            views.syncNow();
            views.viewOf(QStringLiteral("Form1"))->activateWindow();
            QCoreApplication::processEvents();
        };
        views.deliver([&main] { main.Timer1.tick(); }); // tile 2
        views.deliver([&main] { main.Timer1.tick(); }); // past the last: the end
        QCOMPARE(messages.texts.last(), QStringLiteral("スライドショーの終了です。"));
        QCoreApplication::processEvents();
        views.syncNow();
        QTRY_COMPARE(QApplication::activeWindow(), viewer);

        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : viewer,
                        Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(app.viewer().windowState(), WindowState::Minimized);
        views.syncNow();
    }
};

QTEST_MAIN(ViewerViewTest)
#include "viewer_view_test.moc"
