// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include <QStringList>

// Sorts strings handed in by the caller into the kind of session, the way a see-through window can
// show on Wayland, and whether screenshots come unasked; the functions keep no state and read no
// environment variable themselves.
Session sessionFrom(
    const QString &platformName, const QString &waylandDisplay, const QString &sessionType)
{
    if (platformName.startsWith(QLatin1String("wayland")))
        return Session::Wayland;
    if (platformName == QLatin1String("windows"))
        return Session::Windows;
    if (platformName != QLatin1String("xcb"))
        return Session::Other;
    // An X client of a Wayland desktop: XWayland's X server sees only the other X clients.
    if (!waylandDisplay.isEmpty() || sessionType == QLatin1String("wayland"))
        return Session::XWaylandInWayland;
    return Session::X11;
}

WaylandSeeThrough waylandSeeThrough(const QString &currentDesktop, const QString &swaySocket)
{
    // A desktop may list several names: "ubuntu:GNOME" gives "ubuntu" and "GNOME", so the GNOME
    // rule below holds there too.
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Tested before GNOME, so a set socket decides whatever the list says.
    if (!swaySocket.isEmpty() || desktops.contains(QLatin1String("sway"), Qt::CaseInsensitive))
        return WaylandSeeThrough::Cover;
    if (desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return WaylandSeeThrough::None;
    return WaylandSeeThrough::FullScreen;
}

bool asksNobody(const QString &currentDesktop)
{
    return currentDesktop.split(QLatin1Char(':'))
        .contains(QLatin1String("KDE"), Qt::CaseInsensitive);
}
