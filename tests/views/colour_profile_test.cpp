// A photo in Display P3 looks on screen as its phone showed it: the tile on the sheet and
// the picture in the viewer show its colours converted to sRGB, on the windows' pixels.

#include "program_fixture.h"

#include "browse/folder_navigation.h"
#include "pictures/picture_store.h"
#include "session/application.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"
#include "viewer/viewer_renditions.h"

#include <QApplication>
#include <QColorSpace>
#include <QColorTransform>
#include <QTest>

#include <algorithm>

using namespace tavro;

namespace {

// A soft green, which P3 and sRGB number apart (a pure red clips to the same sRGB red
// either way and would prove nothing).
const QRgb SoftGreen = qRgb(60, 200, 60);
constexpr int Tolerance = 6; // what JPEG and scaling leave

int colourDistance(QRgb a, QRgb b)
{
    return std::max(
        {qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
}

QRgb softGreenInSrgb()
{
    return QColorSpace(QColorSpace::DisplayP3)
        .transformationToColorSpace(QColorSpace::SRgb)
        .map(SoftGreen);
}

// Saves a flat soft green JPEG carrying a Display P3 profile as `name` in `folder`.
QString saveP3Photo(const QDir& folder, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(SoftGreen);
    image.setColorSpace(QColorSpace::DisplayP3);
    const QString path = folder.filePath(name);
    return image.save(path, "JPEG", 95) ? path : QString();
}

// The colour at the centre of `box` (window pixels) of what `widget` shows.
QRgb centreOf(QWidget* widget, const QRect& box)
{
    return widget->grab().toImage().pixel(box.center());
}

QRect pixelsOf(const Control& control)
{
    return QRect(qRound(control.left() / 15), qRound(control.top() / 15),
                 qRound(control.width() / 15), qRound(control.height() / 15));
}

} // namespace

class ColourProfileTest : public QObject
{
    Q_OBJECT

private slots:
    void aP3PhotoShowsItsSrgbColoursOnTheSheetAndInTheViewer()
    {
        QVERIFY(colourDistance(SoftGreen, softGreenInSrgb()) > 3 * Tolerance);
        desktop::RunningProgram program;
        Application& app = *program.app;
        QVERIFY(!saveP3Photo(QDir(program.folder.path()), QStringLiteral("p3.jpg"), QSize(640, 480))
                     .isEmpty());
        openFolderInLists(app, program.folder.path());
        MainWindow& main = app.mainWindow();
        const int index = main.File1.items().indexOf(QStringLiteral("p3.jpg"));
        QVERIFY(index >= 0);
        main.File1.setSelected({index});
        main.Command7.userClick();
        app.afterEvent();
        program.settle();

        const ImageElement& tile = app.sheetWindow().Imagex.at(1);
        QWidget* canvas = program.widget("Form2", "Picture1");
        QVERIFY(canvas);
        QTRY_VERIFY2(colourDistance(centreOf(canvas, pixelsOf(tile)), softGreenInSrgb()) <=
                         Tolerance,
                     qPrintable(QString::number(centreOf(canvas, pixelsOf(tile)), 16)));

        main.indexn2 = QStringLiteral("1");
        main.Command8.userClick();
        app.afterEvent();
        program.settle();
        const ImageElement& image = app.viewer().Image1;
        QVERIFY(image.isVisible());
        QTRY_VERIFY(
            app.pictureStore().isReady(image.picture(), viewerDrawnSize(app, image.picture())));
        program.settle();
        desktop::FormView* view = program.view("Form3");
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QRgb shown = centreOf(view->clientArea(), pixelsOf(image));
        QVERIFY2(colourDistance(shown, softGreenInSrgb()) <= Tolerance,
                 qPrintable(QString::number(shown, 16)));
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ColourProfileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "colour_profile_test.moc"
