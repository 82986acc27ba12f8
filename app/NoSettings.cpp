// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoSettings.h"

#include <QSettings>

void keepNoSettings()
{
#ifdef Q_OS_UNIX
    // The dialogs use the native format, which is a file here. No folder can be made below a
    // device, so the settings are found unwritable and never saved, and nothing is read.
    for (const auto format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        for (const auto scope : { QSettings::UserScope, QSettings::SystemScope })
            QSettings::setPath(format, scope, QStringLiteral("/dev/null/tavrin"));
    }
#endif
}
