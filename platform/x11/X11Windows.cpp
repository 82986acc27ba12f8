// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Windows.h"

#include "X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace {

// The window's ancestor just below the root: the window itself or its window manager frame.
Window topLevelOf(Display *display, Window window)
{
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

} // namespace

unsigned long frameOf(unsigned long window)
{
    Display *display = qtX11Display();
    return display ? topLevelOf(display, window) : window;
}

namespace {

bool isMapped(Display *display, Window window)
{
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    return attributes.map_state != IsUnmapped;
}

bool anyShownOn(Display *display, const std::vector<unsigned long> &windows)
{
    for (unsigned long window : windows) {
        if (isMapped(display, window) || isMapped(display, topLevelOf(display, window)))
            return true;
    }
    return false;
}

bool callsItselfAMenu(Display *display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0,
            8, False, XA_ATOM, &type, &format, &count, &after, &data)
            != Success
        || !data)
        return false;
    const Atom menus[] = { XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False),
        XInternAtom(display, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False),
        XInternAtom(display, "_NET_WM_WINDOW_TYPE_MENU", False) };
    const auto *types = reinterpret_cast<const Atom *>(data);
    const bool menu = type == XA_ATOM && std::any_of(types, types + count, [&](Atom t) {
        return std::find(std::begin(menus), std::end(menus), t) != std::end(menus);
    });
    XFree(data);
    return menu;
}

} // namespace

std::vector<ShownMenu> shownMenus(const std::vector<unsigned long> &ownWindows)
{
    std::vector<ShownMenu> menus;
    Display *display = qtX11Display();
    if (!display)
        return menus;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return menus;
    // Front-most last: a menu just opened is near the end.
    for (unsigned int i = count; i-- > 0;) {
        const Window window = children[i];
        XWindowAttributes attributes {};
        if (std::find(ownWindows.begin(), ownWindows.end(), window) != ownWindows.end()
            || !XGetWindowAttributes(display, window, &attributes) || !attributes.override_redirect
            || !callsItselfAMenu(display, window))
            continue;
        menus.push_back(
            { window, QRect(attributes.x, attributes.y, attributes.width, attributes.height) });
    }
    if (children)
        XFree(children);
    return menus;
}

bool anyShown(const std::vector<unsigned long> &windows)
{
    Display *display = qtX11Display();
    return display && anyShownOn(display, windows);
}

void syncWithServer()
{
    if (Display *display = qtX11Display())
        XSync(display, False);
}
