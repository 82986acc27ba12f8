// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11StayAbove.h"

#include "X11Display.h"

#include <QWidget>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>

namespace {

// Makes the chosen windows transient for another program's full-screen window, and looks again
// when the window manager changes the active window or the stacking order on the root. handle
// picks out those property changes, follow decides on the owner, and setTransientFor writes it to
// the windows only if it differs from the last one. What the window manager says is read through
// atomsOf, which gives an empty list for a property that is absent, of another type or unreadable.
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
            // Items of format 32 arrive as longs, which take eight bytes each on a 64-bit system,
            // not four.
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

// Full-screen and shown (a minimised window's transients would be minimised with it).
bool isFullScreen(Display *display, Window window)
{
    const auto states = atomsOf(display, window, "_NET_WM_STATE", XA_ATOM);
    const auto has = [&](const char *state) {
        return std::count(states.begin(), states.end(), XInternAtom(display, state, False)) > 0;
    };
    return has("_NET_WM_STATE_FULLSCREEN") && !has("_NET_WM_STATE_HIDDEN");
}

// The front-most full-screen window of another program, if any.
Window frontFullScreen(Display *display)
{
    const auto stacking
        = atomsOf(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    // The list runs from the bottom window to the top one, so the walk from its end meets the
    // front-most first.
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
        if (!QWidget::find(*window) && isFullScreen(display, *window))
            return *window;
    }
    return None;
}

} // namespace

void X11StayAbove::keepAbove(const QList<QWidget *> &windows)
{
    // Guarded pointers turn null when a widget is deleted, so the kept list never points at a dead
    // window.
    const QList<QPointer<QWidget>> wanted(windows.begin(), windows.end());
    if (wanted == m_windows)
        return;
    // This has to run while m_windows still holds the old list: windows that leave it get their
    // parent's window back as owner, or none.
    setTransientFor(0);
    m_windows = wanted;
    // With owner 0 as the starting point, follow writes to the new windows only if it finds a
    // full-screen window.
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
        && (change.atom == XInternAtom(display, "_NET_ACTIVE_WINDOW", False)
            || change.atom == XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False)))
        follow();
}

void X11StayAbove::follow()
{
    Display *display = qtX11Display();
    if (!display || m_windows.isEmpty())
        return;
    const Window active = activeWindow(display);
    // One of the program's own windows given the keyboard leaves things as they are.
    if (active != None && QWidget::find(active))
        return;
    // The one with the keyboard first; else a show on another monitor than the window with it.
    setTransientFor(
        active != None && isFullScreen(display, active) ? active : frontFullScreen(display));
}

void X11StayAbove::setTransientFor(unsigned long owner)
{
    Display *display = qtX11Display();
    // An unchanged owner costs no requests, however often the root's properties change.
    if (!display || owner == m_owner)
        return;
    m_owner = owner;
    for (QWidget *window : m_windows) {
        if (!window)
            continue;
        const QWidget *parent = window->parentWidget();
        // Owner 0 means back to normal: a dialog gets its parent's top-level window, and a window
        // without a parent has the property deleted.
        const Window value = owner ? owner : parent ? parent->window()->winId() : None;
        if (value != None)
            XChangeProperty(display, window->winId(), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32,
                PropModeReplace, reinterpret_cast<const unsigned char *>(&value), 1);
        else
            XDeleteProperty(display, window->winId(), XA_WM_TRANSIENT_FOR);
    }
    XFlush(display);
}
