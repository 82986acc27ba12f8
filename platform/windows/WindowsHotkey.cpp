// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsHotkey.h"

#include <QCoreApplication>
#include <QString>

#include <windows.h>

WindowsHotkey::WindowsHotkey(std::function<void()> pressed) : m_pressed(std::move(pressed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsHotkey::~WindowsHotkey()
{
    if (m_registered)
        UnregisterHotKey(nullptr, keyId);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowsHotkey::registerKey(QString *problem)
{
    if (m_registered)
        return true;
    m_registered = RegisterHotKey(nullptr, keyId, MOD_WIN | MOD_ALT | MOD_NOREPEAT, 'D');
    if (!m_registered && problem) {
        const DWORD error = GetLastError();
        *problem = error == ERROR_HOTKEY_ALREADY_REGISTERED
            ? QStringLiteral("another program holds the key")
            : QStringLiteral("the system refused the key (error %1)").arg(error);
    }
    return m_registered;
}

// A hot key's message goes to the thread, not to a window: the event dispatcher hands it to
// the filters as it does every message.
bool WindowsHotkey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message != WM_HOTKEY || msg->wParam != WPARAM(keyId))
        return false;
    m_pressed();
    return true;
}
