#include "TrayDispatch.h"

int TrayDispatch::codeFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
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
