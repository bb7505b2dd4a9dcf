#include "desktop_program.h"

#include "launch_on_screen.h"
#include "services/qt_service_set.h"
#include "services/qt_translations.h"
#include "views/program_style.h"
#include "views/view_manager.h"

#include "app/program.h"
#include "collage/collage_file.h"
#include "pictures/builtin_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <exception>

namespace tavro::desktop {
namespace {

// Collages left unsaved are kept in the user's state folder.
QString autoSaveFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tavro");
}

} // namespace

int runDesktopProgram(QApplication& application, const QString& startFolder)
{
    // The program ends when the application says so, not when a window closes.
    application.setQuitOnLastWindowClosed(false);
    // Menus are drawn in the window: the system's menu bar need not be looked for, a
    // bus round trip at the first window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    application.setWindowIcon(QIcon(QPixmap::fromImage(builtInPreview().image())));
    QApplication::setStyle(createProgramStyle());
    if (!installQtTranslations())
        qWarning("tavro: Qt's Japanese translations are not installed; its dialogs speak English");

    QtServiceSet platform(QDir::currentPath(), QCoreApplication::applicationDirPath());
    Services services = servicesOf(platform);
    useMenuFaceByDefault(1440.0 / services.screen.geometry().twipsPerPixelY);
    Program app(services);
    app.setSettingsPlaces(standardSettingsPlaces(QCoreApplication::applicationDirPath()));
    app.setAutoSaveFolder(autoSaveFolder());
    if (!startFolder.isEmpty()) {
        const QFileInfo start(startFolder);
        if (start.isDir())
            app.setStartFolder(start.absoluteFilePath());
        else if (start.suffix().compare(CollageSuffix, Qt::CaseInsensitive) == 0)
            app.setStartCollage(start.absoluteFilePath());
        else
            qWarning("tavro: %s is not a folder; the lists open at the working directory",
                     qPrintable(startFolder));
    }
    ViewManager views(app);
    platform.connectTo(views);
    views.onEnded = [] { QCoreApplication::exit(0); };

    try {
        if (!launchOnScreen(app, views))
            return 0;
    } catch (const std::exception& failure) {
        qCritical("tavro: start-up failed: %s", failure.what());
        return 1;
    }
    application.exec();
    return 0;
}

} // namespace tavro::desktop
