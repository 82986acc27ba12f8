// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool install(QCoreApplication &application, const QString &file, const QString &folder)
{
    // installTranslator() does not take ownership, so the application is the parent and keeps the
    // translator alive as long as it is looked up in.
    auto *translator = new QTranslator(&application);
    if (!translator->load(file, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

ProgramLanguage programLanguage(const QStringList &preferred)
{
    // The first tag that is recognised decides and the others are passed over: "de-DE", "zh-CN",
    // "en-US" gives Chinese, because German has no translation here. A list with no match, or an
    // empty one, ends in English.
    for (const QString &tag : preferred) {
        if (tag == QLatin1String("C") || tag == QLatin1String("POSIX")
            || tag.startsWith(QLatin1String("zh")))
            return ProgramLanguage::Chinese;
        if (tag.startsWith(QLatin1String("en")))
            return ProgramLanguage::English;
    }
    return ProgramLanguage::English;
}

QString loadTranslations(QCoreApplication &application, ProgramLanguage language)
{
    if (language == ProgramLanguage::English) {
        // The toolkit's own texts are English already.
        if (!install(application, QStringLiteral("tavrin_en"), QStringLiteral(":/i18n")))
            return QStringLiteral("the English translation is missing from the program.");
        return {};
    }
    // The Chinese texts are in the source, so the toolkit's file is all there is to load. A
    // failure comes back as a message and the program can go on.
    if (!install(application, QStringLiteral("qtbase_zh_CN"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return QStringLiteral("the toolkit's Chinese translations are not installed (Debian "
                              "package qt6-translations-l10n); its dialogs show in English.");
    return {};
}
