// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayCheck.h"

#include <QByteArray>

#ifdef TAVRIN_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Where the toolkit will look for an X server; false when it is told to use something else.
bool usesX11()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // An explicit choice outranks the display variables. Only the beginning is compared: "xcb"
    // counts as X11, "wayland;xcb" does not, and displayProblem() then checks nothing.
    if (!platform.isEmpty())
        return platform.startsWith(QLatin1String("xcb"));
    // With neither variable set this is true, so that displayProblem() can report the missing
    // DISPLAY; with only WAYLAND_DISPLAY set it is false.
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

QString displayProblem()
{
    if (!usesX11())
        return {};
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty())
        return QStringLiteral("no display to show on: DISPLAY is not set.");
    Display *display = XOpenDisplay(name.constData());
    if (!display)
        return QStringLiteral("cannot connect to the X display '%1'.")
            .arg(QString::fromLocal8Bit(name));
    // The macros read the connection's own data, so all three values must be copied out before it
    // is closed.
    const int screen = DefaultScreen(display);
    const int depth = DefaultDepth(display, screen);
    const int visualClass = DefaultVisual(display, screen)->c_class;
    XCloseDisplay(display);
    // A 30-bit TrueColor screen passes; a 16-bit one, or a 24-bit DirectColor one, is turned down.
    if (depth < 24 || visualClass != TrueColor) {
        return QStringLiteral("the screen of display '%1' has %2-bit colour; Tavrin needs a 24-bit "
                              "true-colour screen.")
            .arg(QString::fromLocal8Bit(name))
            .arg(depth);
    }
    return {};
}

#else

QString displayProblem()
{
    return {};
}

#endif
