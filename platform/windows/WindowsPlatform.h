// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <memory>

class WindowsHotkey;

// The Windows desktop: the program places its windows, the full-screen drawing window itself
// shows the live desktop through it (a layered window), the screen is grabbed through GDI, and
// the program's key is registered with the system.
class WindowsPlatform : public Platform
{
public:
    WindowsPlatform();
    ~WindowsPlatform() override;

    bool grabHotkey(QString *problem) override;

private:
    std::unique_ptr<WindowsHotkey> m_hotkey;
};
