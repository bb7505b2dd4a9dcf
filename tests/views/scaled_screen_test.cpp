// On a screen scaled by 2 the pictures are decoded for the screen's pixels and drawn one
// to one: fine detail that a decode at the windows' pixels loses shows on the tiles and
// in the viewer, as in the source scaled by the same factor.

#include "program_fixture.h"

#include "browse/folder_navigation.h"
#include "pictures/picture_store.h"
#include "session/application.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"
#include "viewer/viewer_renditions.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>

using namespace tavro;

namespace {

constexpr double Ratio = 2;

// Columns of `width` pixels, black and white by turns: a decode at half the size shows
// them grey.
QImage columns(QSize size, int width)
{
    QImage image(size, QImage::Format_RGB32);
    for (int x = 0; x < size.width(); ++x) {
        const QRgb colour = (x / width) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(x, y, colour);
    }
    return image;
}

// Pixels of `row` in `shown` from `at` on whose grey is more than 40 from `expected`'s
// row of the same number, inside the frame (a window pixel: two of the screen's).
int pixelsUnlike(const QImage& shown, QPoint at, const QImage& expected, int row)
{
    int count = 0;
    for (int x = 2; x + 2 < expected.width(); ++x)
        count += std::abs(qGray(shown.pixel(at.x() + x, at.y() + row)) -
                          qGray(expected.pixel(x, row))) > 40;
    return count;
}

// A box in twips as the screen's pixels of the view drawing it.
QRect devicePixelsOf(double left, double top, double width, double height)
{
    return QRect(qRound(left / 15 * Ratio), qRound(top / 15 * Ratio), qRound(width / 15 * Ratio),
                 qRound(height / 15 * Ratio));
}

// Places columns.bmp of the program's folder as a tile 24 window pixels high.
const ImageElement& placeColumns(desktop::RunningProgram& program)
{
    Application& app = *program.app;
    openFolderInLists(app, program.folder.path());
    MainWindow& main = app.mainWindow();
    main.Text2.setText(QStringLiteral("360")); // 24 window pixels high
    main.File1.setSelected({int(main.File1.items().indexOf(QStringLiteral("columns.bmp")))});
    main.Command7.userClick();
    app.afterEvent();
    program.settle();
    return app.sheetWindow().Imagex.at(1);
}

// What `widget` last painted, read from its window's backing store in the screen's
// pixels: nothing is asked to paint, so a widget that did not ask for a repaint still
// shows its old pixels here.
QImage painted(QWidget* widget)
{
    QWidget* window = widget->window();
    QBackingStore* store = window->backingStore();
    const auto* pixels = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!pixels)
        return QImage();
    const QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return pixels->copy(QRect(shown.topLeft() * Ratio, shown.size() * Ratio));
}

} // namespace

class ScaledScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void theProgramTakesTheScreensScaling()
    {
        desktop::RunningProgram program;
        QCOMPARE(program.app->devicePixelRatio(), Ratio);
    }

    // A tile 32 x 24 window pixels shows a picture of 64 x 48 one-pixel columns: placed
    // for the screen, every column lies on a pixel of its own.
    void aPlacedTileShowsDetailFinerThanTheWindowsPixels()
    {
        desktop::RunningProgram program;
        const QImage source = columns(QSize(64, 48), 1);
        QVERIFY(source.save(program.folder.filePath(QStringLiteral("columns.bmp"))));
        const ImageElement& tile = placeColumns(program);
        QCOMPARE(tile.picture().image().size(), source.size());
        QWidget* canvas = program.widget("Form2", "Picture1");
        QVERIFY(canvas);
        const QImage shown = canvas->grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), Ratio);
        const QRect box = devicePixelsOf(tile.left(), tile.top(), tile.width(), tile.height());
        QCOMPARE(box.size(), source.size());
        for (int row : {4, 24, 43})
            QCOMPARE(pixelsUnlike(shown, box.topLeft(), source, row), 0);
    }

    // Placed while the window was on a plain screen, the tile keeps a picture of its
    // window pixels; once the window is on a screen scaled by 2 the tile is decoded again
    // on the workers and its box repaints by itself, every column apart.
    void aTilePlacedOnAPlainScreenIsDecodedAgainOnAScaledOne()
    {
        desktop::RunningProgram program;
        Application& app = *program.app;
        app.setDevicePixelRatio(1);
        const QImage source = columns(QSize(64, 48), 1);
        QVERIFY(source.save(program.folder.filePath(QStringLiteral("columns.bmp"))));
        const ImageElement& tile = placeColumns(program);
        QCOMPARE(tile.picture().image().size(), QSize(32, 24));
        QWidget* canvas = program.widget("Form2", "Picture1");
        QVERIFY(canvas);
        QVERIFY(QTest::qWaitForWindowExposed(canvas->window()));
        const QRect box = devicePixelsOf(tile.left(), tile.top(), tile.width(), tile.height());
        QTRY_VERIFY(pixelsUnlike(painted(canvas), box.topLeft(), source, 24) > 20);

        const Picture placed = tile.picture();
        app.runEvent([&] { app.setDevicePixelRatio(Ratio); });
        QTRY_COMPARE(app.pictureStore().pendingSharpening(), 0);
        for (int row : {4, 24, 43})
            QTRY_COMPARE(pixelsUnlike(painted(canvas), box.topLeft(), source, row), 0);
        QVERIFY(tile.picture() == placed);
    }

    // The viewer asks for its picture at the screen's pixels and draws it one to one:
    // columns of 3 photo pixels, a little over one screen pixel there, stay apart.
    void theViewerDrawsItsPictureAtTheScreensPixels()
    {
        desktop::RunningProgram program;
        Application& app = *program.app;
        const QString file = program.folder.filePath(QStringLiteral("columns.bmp"));
        QVERIFY(columns(QSize(1800, 1350), 3).save(file));
        auto loaded = program.platform->pictures.load(file, QSize(120, 90));
        if (const auto* error = std::get_if<PictureLoadError>(&loaded))
            QFAIL(qPrintable(error->reason));
        const Picture picture = std::get<Picture>(loaded);
        ImageElement& tile = app.sheetWindow().createTile(1);
        tile.setPicture(picture);
        tile.setGeometry(210, 720, 900, 675);
        tile.setVisible(true);
        app.mainWindow().maxid = 1;
        app.mainWindow().indexn2 = QStringLiteral("1");
        app.mainWindow().Command8.userClick();
        app.afterEvent();
        program.settle();

        const ImageElement& image = app.viewer().Image1;
        QVERIFY(image.isVisible());
        const QRect box = devicePixelsOf(image.left(), image.top(), image.width(), image.height());
        const QSize drawn = viewerDrawnSize(app, picture);
        QCOMPARE(drawn, box.size());
        QTRY_VERIFY(app.pictureStore().isReady(picture, drawn));
        program.settle();
        desktop::FormView* view = program.view("Form3");
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QImage shown = view->clientArea()->grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), Ratio);

        // The source scaled to the box by the decoder itself, as the viewer should show it.
        auto expected = program.platform->pictures.decode(file, box.size());
        QVERIFY(std::holds_alternative<Picture>(expected));
        const QImage scaled =
            std::get<Picture>(expected).image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(scaled.size(), box.size());
        for (int row : {box.height() / 4, box.height() / 2})
            QVERIFY2(pixelsUnlike(shown, box.topLeft(), scaled, row) < box.width() / 50,
                     qPrintable(QStringLiteral("row %1").arg(row)));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    ScaledScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scaled_screen_test.moc"
