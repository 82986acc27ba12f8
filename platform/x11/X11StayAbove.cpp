// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11StayAbove.h"

#include "X11Display.h"

#include <QWidget>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>

namespace {

std::vector<Atom> atomsOf(Display *display, Window window, const char *property, Atom type)
{
    std::vector<Atom> atoms;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False,
            type, &actual, &format, &count, &after, &data)
            == Success
        && data) {
        if (actual == type && format == 32) {
            const auto *values = reinterpret_cast<const unsigned long *>(data);
            atoms.assign(values, values + count);
        }
        XFree(data);
    }
    return atoms;
}

Window activeWindow(Display *display)
{
    const auto active
        = atomsOf(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? None : active.front();
}

bool isFullScreen(Display *display, Window window)
{
    const auto states = atomsOf(display, window, "_NET_WM_STATE", XA_ATOM);
    return std::count(
        states.begin(), states.end(), XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

} // namespace

void X11StayAbove::keepAbove(const QList<QWidget *> &windows)
{
    const QList<QPointer<QWidget>> wanted(windows.begin(), windows.end());
    if (wanted == m_windows)
        return;
    setTransientFor(0);
    m_windows = wanted;
    m_owner = 0;
    follow();
}

void X11StayAbove::handle(const xcb_generic_event_t &event)
{
    if (m_windows.isEmpty() || (event.response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return;
    Display *display = qtX11Display();
    const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
    if (display && change.window == DefaultRootWindow(display)
        && change.atom == XInternAtom(display, "_NET_ACTIVE_WINDOW", False))
        follow();
}

void X11StayAbove::follow()
{
    Display *display = qtX11Display();
    if (!display || m_windows.isEmpty())
        return;
    const Window active = activeWindow(display);
    // One of the program's own windows given the keyboard leaves things as they are.
    if (active == None || QWidget::find(active))
        return;
    setTransientFor(isFullScreen(display, active) ? active : 0);
}

void X11StayAbove::setTransientFor(unsigned long owner)
{
    Display *display = qtX11Display();
    if (!display || owner == m_owner)
        return;
    m_owner = owner;
    for (QWidget *window : m_windows) {
        if (!window)
            continue;
        const QWidget *parent = window->parentWidget();
        const Window value = owner ? owner : parent ? parent->window()->winId() : None;
        if (value != None)
            XChangeProperty(display, window->winId(), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32,
                PropModeReplace, reinterpret_cast<const unsigned char *>(&value), 1);
        else
            XDeleteProperty(display, window->winId(), XA_WM_TRANSIENT_FOR);
    }
    XFlush(display);
}
