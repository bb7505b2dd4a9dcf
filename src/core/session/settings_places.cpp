/*
 * Works out where the settings file is looked for and where it is saved. Saving prefers a
 * replaceable file beside the executable, else the user's config file. Reading tries the working
 * directory first, then the save place, then the installed default.
 */
#include "settings_places.h"

#include "services/services.h"
#include "session/settings_file.h"

#include <QDir>
#include <QStandardPaths>

namespace tavro {

SettingsPlaces standardSettingsPlaces(const QString& executableDirectory)
{
    SettingsPlaces places;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a config location the user file stays empty. Saving then always returns the path
    // beside the executable, whether or not that file can be replaced.
    if (!config.isEmpty())
        places.userFile = QDir(config).filePath(QStringLiteral("tavro/") + SettingsFileName);
    // cleanPath folds the relative step from the binary folder to the data folder into one plain
    // path.
    places.installedFile =
        QDir::cleanPath(QDir(executableDirectory)
                            .filePath(QStringLiteral(TAVRO_BIN_TO_DATA "/") + SettingsFileName));
    return places;
}

QString settingsSaveFile(const FileSystem& files, const SettingsPlaces& places)
{
    const QString beside = QDir(files.executableDirectory()).filePath(SettingsFileName);
    if (files.canReplace(beside) || places.userFile.isEmpty())
        return beside;
    return places.userFile;
}

QStringList settingsReadOrder(const FileSystem& files, const SettingsPlaces& places)
{
    QStringList order{files.absolute(SettingsFileName), settingsSaveFile(files, places)};
    if (!places.installedFile.isEmpty())
        order.append(places.installedFile);
    // removeDuplicates keeps the first occurrence. So when the working directory is the
    // executable's folder, that path is tried once, in first place.
    order.removeDuplicates();
    return order;
}

} // namespace tavro
