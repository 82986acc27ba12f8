// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <vector>

// What a picture of the live desktop needs to know of the window system: whether windows just
// hidden still show, when what was asked of it is done, whether a compositing manager paints
// the screen (it shows a change a frame or more late), and which of other programs' menus are
// open. The platform answers.
class ScreenWindows
{
public:
    // Another program's window closing on screen (a menu), with where it is.
    struct OtherWindow
    {
        unsigned long id = 0;
        QRect area;
    };

    virtual ~ScreenWindows() = default;
    // Whether any of these windows (or a frame the window manager put around one) still shows.
    virtual bool anyMapped(const std::vector<unsigned long> &windows) const = 0;
    // Every request sent to the window system so far has been carried out.
    virtual void syncWithServer() const = 0;
    virtual bool compositorRunning() const = 0;
    // Other programs' menus, shown or just closed (a panel's menu for the tray icon).
    virtual std::vector<OtherWindow> shownMenus(
        const std::vector<unsigned long> &ownWindows) const = 0;
};
