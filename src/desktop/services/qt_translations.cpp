/*
 * Loads Qt's own Japanese translation catalogue from Qt's installed translations folder and
 * installs it on the application, returning whether both steps succeeded.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavro::desktop {

bool installQtTranslations()
{
    // Parented to the application object, so an installed translator lives as long as the
    // application does.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The user interface is Japanese whatever the system's language.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace tavro::desktop
