// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <vector>

// Whether any of the windows, or the frame a window manager may have put around one, is mapped.
bool anyShown(const std::vector<unsigned long> &windows);
// The window's ancestor just below the root: the window itself or its window manager's frame.
unsigned long frameOf(unsigned long window);
// A round trip to the X server: every request sent so far has been carried out.
void syncWithServer();
// The menus of other programs, shown or just closed (a panel's menu for the tray icon, which a
// compositing manager may still show a moment after it closed): override-redirect top-level
// windows that call themselves menus, with where they are on the screen.
struct ShownMenu
{
    unsigned long id = 0;
    QRect area;
};
std::vector<ShownMenu> shownMenus(const std::vector<unsigned long> &ownWindows);
