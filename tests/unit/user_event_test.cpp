// One user event (`Application::runEvent`), as the views, the gesture component and the
// driver run them: a failing step ends its own event and is told to the listener, not to
// the program; what events let go goes once the outermost event is over.

#include "quiet_services.h"

#include "app/program.h"
#include "pictures/picture_store.h"
#include "session/windows/sheet_window.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tavro;

class UserEventTest : public QObject
{
    Q_OBJECT

private slots:
    void aFailingStepEndsItsOwnEventOnly()
    {
        QuietServices quiet;
        Program app(quiet.services);
        QStringList told;
        QStringList ran;
        app.setFailureListener([&told](const std::exception& failure) { told << failure.what(); });
        app.runEvent([&] {
            app.runEvent([&] {
                ran << "inner";
                throw PlatformError(QStringLiteral("no such file"));
            });
            ran << "outer goes on";
        });
        QCOMPARE(ran, (QStringList{"inner", "outer goes on"}));
        QCOMPARE(told, QStringList{"no such file"});

        // Without a listener the failure is logged and the program goes on.
        app.setFailureListener(nullptr);
        QTest::ignoreMessage(QtWarningMsg, "tavro: no such file");
        app.runEvent([] { throw PlatformError(QStringLiteral("no such file")); });
    }

    void renditionsGoOnceTheOutermostEventIsOver()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("photo.bmp"));
        QImage photo(200, 150, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(path));
        QuietServices quiet(folder.path());
        Program app(quiet.services);
        SheetWindow& sheet = app.sheetWindow();
        const Picture picture = Picture::fromFile(photo.scaled(20, 15), photo.size(), path);
        sheet.createTile(1).setPicture(picture);
        app.pictureStore().request(picture, QSize(100, 75), RenditionPriority::Now);
        quiet.background.runPending();
        QCOMPARE(app.pictureStore().held().size(), std::size_t(1));

        std::size_t heldInside = 0;
        app.runEvent([&] {
            app.runEvent([&] { sheet.destroyTile(1); });
            heldInside = app.pictureStore().held().size(); // the inner event is over
        });
        QCOMPARE(heldInside, std::size_t(1));
        QCOMPARE(app.pictureStore().held().size(), std::size_t(0));
    }
};

QTEST_MAIN(UserEventTest)
#include "user_event_test.moc"
