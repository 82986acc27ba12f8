// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Which kind of desktop session the program runs in: the rules the platform is decided by.
enum class Session {
    X11, // an X server, the program its client
    Wayland, // a Wayland compositor, the program its native client
    XWaylandInWayland, // a Wayland compositor, the program an X client of its X server
    Windows, // the Windows desktop
    Other, // none of them: a toolkit platform without a desktop (offscreen)
};

// The session told by the toolkit's platform plugin, WAYLAND_DISPLAY and XDG_SESSION_TYPE.
Session sessionFrom(
    const QString &platformName, const QString &waylandDisplay, const QString &sessionType);

// How a window with an alpha channel can show the live desktop below it on a Wayland desktop.
enum class WaylandSeeThrough {
    FullScreen, // full-screen, as it covers the screen frozen
    Cover, // only as a window of the screen's size that is not full-screen (sway draws nothing
           // below a full-screen window)
    None, // not at all (GNOME puts black below a full-screen window, and keeps every other
          // window below its top bar)
};
// Told by XDG_CURRENT_DESKTOP and SWAYSOCK.
WaylandSeeThrough waylandSeeThrough(const QString &currentDesktop, const QString &swaySocket);

// Whether the desktop's screenshot portal takes pictures without asking the user (KDE's), told
// by XDG_CURRENT_DESKTOP: a refusal from it is a failure of its own.
bool asksNobody(const QString &currentDesktop);

// Whether the program talks to an X server, where it places its own windows and grabs them.
inline bool talksX11(Session session)
{
    return session == Session::X11 || session == Session::XWaylandInWayland;
}
// Whether a Wayland compositor owns the screen: only its screenshot portal sees all of it.
inline bool underWayland(Session session)
{
    return session == Session::Wayland || session == Session::XWaylandInWayland;
}
