// The clipboard as other programs on the desktop see it: on a real X server, a picture
// the program copies is read by xclip as PNG and as BMP, also after a menu was open
// and closed, and a picture xclip offers comes into the program.

#include "services/qt_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tavro;
using namespace tavro::desktop;

namespace {

// xclip's output for `arguments`, while this program keeps answering the X server.
QByteArray readWithXclip(const QStringList& arguments)
{
    QProcess xclip;
    QSignalSpy finished(&xclip, &QProcess::finished);
    xclip.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard", "-o"} + arguments);
    if (!finished.wait(10000))
        return QByteArray();
    return xclip.readAllStandardOutput();
}

QImage redWithBlueCorner()
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setPixel(6, 4, qRgb(0, 0, 255));
    return image;
}

} // namespace

class ClipboardX11Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void otherProgramsReadTheCopiedPicture_data();
    void otherProgramsReadTheCopiedPicture();
    void pictureOfAnotherProgramComesIn();
};

void ClipboardX11Test::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(),
             "xclip is not installed");
}

void ClipboardX11Test::otherProgramsReadTheCopiedPicture_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("PNG") << QStringLiteral("image/png");
    QTest::newRow("BMP") << QStringLiteral("image/bmp");
}

void ClipboardX11Test::otherProgramsReadTheCopiedPicture()
{
    QFETCH(QString, type);
    QtClipboard clipboard;
    clipboard.setPicture(Picture::fromImage(redWithBlueCorner(), QStringLiteral("tile")));
    // The command ran from a menu: the menu closes, the program goes on owning the
    // clipboard.
    QMenu menu;
    menu.addAction(QStringLiteral("一枚画像"));
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    QTest::qWait(50);

    const QList<QByteArray> targets = readWithXclip({"-t", "TARGETS"}).split('\n');
    QVERIFY2(targets.contains(type.toLatin1()), targets.join(' ').constData());
    const QImage file = QImage::fromData(readWithXclip({"-t", type}));
    QCOMPARE(file.size(), QSize(7, 5));
    QCOMPARE(file.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(file.pixel(6, 4), qRgb(0, 0, 255));
}

void ClipboardX11Test::pictureOfAnotherProgramComesIn()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("offered.png"));
    QVERIFY(redWithBlueCorner().save(file));
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", file});
    QVERIFY(xclip.waitForStarted());
    QtClipboard clipboard;
    Picture picture;
    QTRY_VERIFY_WITH_TIMEOUT(!(picture = clipboard.picture()).isNull(), 10000);
    xclip.kill();
    xclip.waitForFinished();
    QCOMPARE(picture.source(), QStringLiteral("clipboard"));
    QCOMPARE(picture.naturalSize(), QSize(7, 5));
    QCOMPARE(picture.image().pixel(6, 4), qRgb(0, 0, 255));
}

QTEST_MAIN(ClipboardX11Test)
#include "clipboard_x11_test.moc"
