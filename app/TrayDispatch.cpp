// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayDispatch.h"

int TrayDispatch::codeFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    // The second of two quick clicks: a click of its own to the user.
    case QSystemTrayIcon::DoubleClick:
        return 1;
    case QSystemTrayIcon::Context:
        return 3;
    default:
        return 0;
    }
}

TrayDispatch::Action TrayDispatch::actionFor(int code)
{
    switch (code) {
    case 1:
        return Action::ToggleDrawingMode;
    case 3:
        return Action::PopUpMenu;
    default:
        return Action::Nothing;
    }
}
