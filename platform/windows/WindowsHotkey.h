// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

// A key registered with the system for this thread: its presses arrive as thread messages,
// whichever window has the keyboard, and the system takes the key back when the program ends.
class WindowsHotkey : public QAbstractNativeEventFilter
{
public:
    // Windows key + Alt + D, without repeats while it is held.
    explicit WindowsHotkey(std::function<void()> pressed);
    ~WindowsHotkey() override;

    // False, with the system's reason, when another program holds the key.
    bool registerKey(QString *problem);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    static constexpr int keyId = 0x5441; // any number of the program's own below 0xC000
    std::function<void()> m_pressed;
    bool m_registered = false;
};
