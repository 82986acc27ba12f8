// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The program's texts are written in Chinese, which is what it shows in the Chinese and the C
// locales; every other locale gets the English translation, the one other language it has.
enum class ProgramLanguage { Chinese, English };

// The language for the user's languages, most preferred first, as QLocale::uiLanguages() names
// them ("de-DE", "zh-Hans-CN", "C").
ProgramLanguage programLanguage(const QStringList &preferred);

// Installs the program's translation for the language, and the toolkit's own for its dialogs and
// buttons (the file dialog, the colour dialog, the question before replacing a file), so that a
// window never mixes two languages. What could not be loaded, for the user; empty when all was.
QString loadTranslations(QCoreApplication &application, ProgramLanguage language);
