#pragma once

#include <QString>
#include <QStringList>

namespace tavro {

class FileSystem;

// Where the settings file is found and kept besides the working directory: the user's
// own file and the default installed with the program. Either may be empty (none).
struct SettingsPlaces
{
    QString userFile;
    QString installedFile;
};

// The places of a program whose executable lies in `executableDirectory`: the user's
// file in the XDG config folder (`$XDG_CONFIG_HOME`, else `~/.config`) as
// `tavro/tavro01.INI`, the installed default in the program's data folder.
SettingsPlaces standardSettingsPlaces(const QString& executableDirectory);

// Where "値保存" writes: the settings file in the executable's folder when there is one
// that can be replaced (the portable layout), else the user's own file.
QString settingsSaveFile(const FileSystem& files, const SettingsPlaces& places);

// Where start-up looks, in order; the first file that exists is read: the working
// directory's, then the one "値保存" writes, then the installed default. So a value
// saved is in force at the next start.
QStringList settingsReadOrder(const FileSystem& files, const SettingsPlaces& places);

} // namespace tavro
