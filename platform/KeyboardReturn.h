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

private:
    unsigned long m_window = 0;
};
