// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsPlatform.h"

#include "WindowsHotkey.h"

// Sets once, at construction, the facts about the Windows desktop that the base class holds. The
// hot key object is made on the first grab, and its presses are passed on as hotkeyPressed().
WindowsPlatform::WindowsPlatform()
{
    m_session = Session::Windows;
    m_placesWindows = true;
    m_shapesWindows = false;
    m_liveDesktop = LiveDesktop::ThroughItself;
    // The desktop window manager composes every window since Windows 8.
    m_compositor = true;
}

WindowsPlatform::~WindowsPlatform() = default;

bool WindowsPlatform::grabHotkey(QString *problem)
{
    // A refused key leaves the object in place, so the next call simply tries to register again.
    if (!m_hotkey)
        m_hotkey = std::make_unique<WindowsHotkey>([this] { emit hotkeyPressed(); });
    return m_hotkey->registerKey(problem);
}
