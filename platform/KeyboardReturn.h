// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// The window that had the keyboard before drawing mode took it gets it back when drawing mode is
// switched off, as after any window that comes and goes over the desktop. Where the window
// system has no such notion for a client (Wayland), the desktop does this itself.
class KeyboardReturn
{
public:
    // Notes the window with the keyboard now, unless it is one of the program's own windows.
    void remember(const std::vector<unsigned long> &ownWindows);
    // Hands the keyboard back to that window, if it is still there and shown.
    void giveBack();
    // The same, for a while: the window is still the one to give it back to.
    void lend();

private:
    void handTo(unsigned long window);

    unsigned long m_window = 0;
};
