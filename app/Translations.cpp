/*
 * Loads Qt's own texts in Chinese from Qt's translations folder and installs them on the
 * application.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadToolkitTranslations(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
            QStringLiteral("_"), folder)) {
        // Otherwise the application, its parent, would keep the empty translator until exit.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
