// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <X11/Xlib.h>

namespace {

// Hands out the Xlib and XCB handles of the connection that Qt itself opened, or null without an
// application object or on another platform, and asks the owner of the screen's compositing
// selection whether it carries picom's version property.
QNativeInterface::QX11Application *x11()
{
    return qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

} // namespace

Display *qtX11Display()
{
    return x11() ? x11()->display() : nullptr;
}

xcb_connection_t *qtXcbConnection()
{
    return x11() ? x11()->connection() : nullptr;
}

bool picomComposites(Display *display)
{
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, selection, False));
    if (owner == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // A length of zero fetches no value: the returned type alone tells, as it stays None when the
    // window lacks the property.
    XGetWindowProperty(display, owner, XInternAtom(display, "COMPTON_VERSION", False), 0, 0, False,
        AnyPropertyType, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return type != None;
}
