// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSystemTrayIcon>

// What a click on the tray icon does. The platform's report is first turned into an operation
// code: 1 for a primary-button click, 3 for a secondary-button click, 0 for anything else.
class TrayDispatch
{
public:
    enum class Action { Nothing, ToggleDrawingMode, PopUpMenu };

    static int codeFor(QSystemTrayIcon::ActivationReason reason);
    static Action actionFor(int code);
};
