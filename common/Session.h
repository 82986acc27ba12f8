#pragma once

#include <QString>

// Which kind of desktop session the program runs in. Everything that depends on it (how the
// screen is captured, whether the program may place its own windows) asks here.
enum class Session {
    X11, // an X server, the program its client
    Wayland, // a Wayland compositor, the program its native client
    XWaylandInWayland, // a Wayland compositor, the program an X client of its X server
    Other, // neither: Windows, or a toolkit platform without a desktop (offscreen)
};

// The session told by the toolkit's platform plugin, WAYLAND_DISPLAY and XDG_SESSION_TYPE.
Session sessionFrom(
    const QString &platformName, const QString &waylandDisplay, const QString &sessionType);
// This program's session; asked once the toolkit has started.
Session currentSession();

// Whether the Wayland compositor draws nothing but a full-screen window on its output (sway):
// a see-through window must not be full-screen there. Told by XDG_CURRENT_DESKTOP and SWAYSOCK.
bool drawsNothingBelowFullScreen(const QString &currentDesktop, const QString &swaySocket);
bool drawsNothingBelowFullScreen();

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
