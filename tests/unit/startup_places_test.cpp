// Where start-up finds the settings file and "値保存" keeps it, and the folder the
// lists open at.

#include "quiet_services.h"

#include "app/program.h"
#include "session/settings_places.h"
#include "session/windows/main_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tavro;

namespace {

const char* const Settings =
    "\"上余白；720\",\"横間隔；120\",\"縦間隔；350\",\"横位置；0\",\"高位置；-280\"\r\n";

// A program laid out under one folder: work/ (the working directory), bin/ (the
// executable's folder), config/tavro/ (the user's) and share/tavro/ (installed).
struct Layout
{
    QTemporaryDir root;
    LocalFileSystem files{root.filePath("work"), root.filePath("bin")};
    SettingsPlaces places{root.filePath("config/tavro/tavro01.INI"),
                          root.filePath("share/tavro/tavro01.INI")};

    explicit Layout(const QStringList& present)
    {
        for (const char* folder : {"work", "bin", "config/tavro", "share/tavro"})
            QDir(root.path()).mkpath(QString::fromLatin1(folder));
        for (const QString& folder : present) {
            QFile file(root.filePath(folder + "/tavro01.INI"));
            file.open(QIODevice::WriteOnly);
            file.write(Settings);
        }
    }
    QString relative(const QString& path) const
    {
        return path.isEmpty() ? QString() : QDir(root.path()).relativeFilePath(path);
    }
    QString found() const
    {
        for (const QString& candidate : settingsReadOrder(files, places))
            if (files.exists(candidate))
                return relative(candidate);
        return QString();
    }
};

} // namespace

class StartupPlacesTest : public QObject
{
    Q_OBJECT

private slots:
    void settingsFileIsFoundAndSaved_data();
    void settingsFileIsFoundAndSaved();
    void standardPlacesFollowTheEnvironment();
    void listsOpenAtTheStartFolder();
    void firstFrameFirstEndsAsAWholeStartUp();
};

void StartupPlacesTest::settingsFileIsFoundAndSaved_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("saved");
    QTest::newRow("portable: working directory first, saved beside the program")
        << QStringList{"work", "bin", "config/tavro", "share/tavro"} << "work/tavro01.INI"
        << "bin/tavro01.INI";
    QTest::newRow("started elsewhere: the file beside the program, which saving replaces")
        << QStringList{"bin", "config/tavro", "share/tavro"} << "bin/tavro01.INI"
        << "bin/tavro01.INI";
    QTest::newRow("installed, saved before: the user's own")
        << QStringList{"config/tavro", "share/tavro"} << "config/tavro/tavro01.INI"
        << "config/tavro/tavro01.INI";
    QTest::newRow("installed, first start: the installed default, saved as the user's")
        << QStringList{"share/tavro"} << "share/tavro/tavro01.INI"
        << "config/tavro/tavro01.INI";
    QTest::newRow("working directory alone") << QStringList{"work"} << "work/tavro01.INI"
                                             << "config/tavro/tavro01.INI";
    QTest::newRow("none anywhere") << QStringList{} << QString() << "config/tavro/tavro01.INI";
}

void StartupPlacesTest::settingsFileIsFoundAndSaved()
{
    QFETCH(QStringList, present);
    QFETCH(QString, read);
    QFETCH(QString, saved);
    Layout layout(present);
    QCOMPARE(layout.found(), read);
    QCOMPARE(layout.relative(settingsSaveFile(layout.files, layout.places)), saved);

    // Without a user's folder the program's own folder is all there is.
    layout.places.userFile.clear();
    QCOMPARE(layout.relative(settingsSaveFile(layout.files, layout.places)),
             QStringLiteral("bin/tavro01.INI"));
}

void StartupPlacesTest::standardPlacesFollowTheEnvironment()
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const SettingsPlaces places = standardSettingsPlaces(QStringLiteral("/opt/tavro/bin"));
    qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(places.userFile, config.filePath(QStringLiteral("tavro/tavro01.INI")));
    QCOMPARE(places.installedFile, QStringLiteral("/opt/tavro/share/tavro/tavro01.INI"));
}

void StartupPlacesTest::listsOpenAtTheStartFolder()
{
    // The folder given (relative to the working directory, or absolute) and the one
    // the lists show; none given, the working directory.
    const struct
    {
        QString start;
        bool absolute;
        QString shown;
    } cases[] = {{QString(), false, QString()},
                 {QStringLiteral("pictures"), false, QStringLiteral("pictures")},
                 {QStringLiteral("elsewhere"), true, QStringLiteral("elsewhere")}};
    for (const auto& row : cases) {
        QTemporaryDir work;
        QDir(work.path()).mkpath(QStringLiteral("pictures"));
        QDir(work.path()).mkpath(QStringLiteral("elsewhere"));
        QFile settings(work.filePath(QStringLiteral("tavro01.INI")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(Settings);
        settings.close();

        QuietServices quiet;
        quiet.files.setCurrentDirectory(work.path());
        quiet.files.setExecutableDirectory(work.path());
        Program app(quiet.services);
        app.setStartFolder(row.absolute ? work.filePath(row.start) : row.start);
        app.launch();
        QVERIFY(!app.hasEnded());
        const QString wanted = QDir::cleanPath(work.filePath(row.shown));
        QCOMPARE(app.mainWindow().Dir1.path(), wanted);
        QCOMPARE(app.mainWindow().File1.path(), wanted);
    }
}

void StartupPlacesTest::firstFrameFirstEndsAsAWholeStartUp()
{
    // A start folder with a subfolder and pictures, one of them a dangling link the file
    // list leaves out: the steps left for after the first frame read and fill both lists.
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("pictures/inner"));
    QDir(work.path()).mkpath(QStringLiteral("bin"));
    for (const char* name : {"tavro01.INI", "pictures/a.jpg", "pictures/b.png"}) {
        QFile file(work.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Settings);
    }
    QVERIFY(QFile::link(work.filePath(QStringLiteral("pictures/gone.jpg")),
                        work.filePath(QStringLiteral("pictures/dangling.jpg"))));
    struct Run
    {
        QuietServices quiet;
        Program app{quiet.services};
        explicit Run(const QString& folder)
        {
            // Start-up moves to the program's folder: the start folder is the one given
            // relative to the working directory all the same.
            quiet.files.setCurrentDirectory(folder);
            quiet.files.setExecutableDirectory(folder + QStringLiteral("/bin"));
            app.setStartFolder(QStringLiteral("pictures"));
        }
    };

    Run whole(work.path());
    whole.app.launch();
    QVERIFY(!whole.app.mainWindow().File1.path().isEmpty());

    Run firstFrameFirst(work.path());
    Application& app = firstFrameFirst.app;
    app.launch(Application::LaunchOrder::FirstFrameFirst);
    // The window is there to be drawn; its lists are not read yet, nor are the hidden
    // windows (the sheet, the viewer, the settings dialog) made.
    QVERIFY(app.mainWindow().isVisible());
    QVERIFY(app.mainWindow().File1.path().isEmpty());
    QVERIFY(app.mainWindow().Dir1.path().isEmpty());
    for (int hidden : {2, 3, 7})
        QVERIFY2(!app.isLoaded(hidden), qPrintable(QStringLiteral("Form%1").arg(hidden)));
    // The user's first event finds start-up whole.
    QString seen;
    app.runEvent([&] { seen = app.mainWindow().File1.path(); });
    QCOMPARE(seen, QDir::cleanPath(work.filePath(QStringLiteral("pictures"))));
    app.finishStartUp();
    QCOMPARE(app.dump(), whole.app.dump());

    // A start-up that ended on a missing settings file leaves nothing to run later, nor
    // ran the steps left for later from within its message.
    QVERIFY(QFile::remove(work.filePath(QStringLiteral("tavro01.INI"))));
    Run ended(work.path());
    bool readWhileShown = false;
    ended.quiet.messages.whileShown = [&] {
        ended.app.runEvent(
            [&] { readWhileShown = !ended.app.mainWindow().File1.path().isEmpty(); });
    };
    ended.app.launch(Application::LaunchOrder::FirstFrameFirst);
    QVERIFY(ended.app.hasEnded());
    QVERIFY(!readWhileShown);
    ended.app.finishStartUp();
    QVERIFY(!ended.app.isLoaded(1));
}

QTEST_MAIN(StartupPlacesTest)
#include "startup_places_test.moc"
