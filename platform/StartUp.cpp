// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartUp.h"

#include <QGuiApplication>

// Presets Qt's plugin list through the environment, an empty variable counting as unset.
void choosePlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
}
