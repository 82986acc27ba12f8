// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Windows.h"

#include "X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The window's ancestor just below the root: the window itself or its window manager frame.
Window topLevelOf(Display *display, Window window)
{
    // Climbs one parent at a time. For a framed window the first query yields the frame and the
    // second yields the root, so the frame is returned.
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // A failed query ends the climb at the last window reached.
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return window;
        // Only the parent matters here, but Xlib allocates the list of children at each step and
        // leaves it to the caller to free.
        if (children)
            XFree(children);
        // A parent of 0 means that the window is the root itself.
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

} // namespace

// Without a display the window comes back unchanged, so the caller gets an id in either case.
unsigned long frameOf(unsigned long window)
{
    Display *display = qtX11Display();
    return display ? topLevelOf(display, window) : window;
}

namespace {

// Each window and the ancestor just below the root (its frame, or itself), looked at together:
// the requests for all windows go out at once, a round trip for each step up the tree rather than
// for each window and step.
bool anyShownOn(xcb_connection_t *connection, const std::vector<unsigned long> &windows)
{
    // All requests are sent before the first reply is awaited, so many windows cost about one
    // round trip. A window that is gone gives a null reply and counts as not mapped.
    const auto mapped = [&](const std::vector<xcb_window_t> &ids) {
        std::vector<xcb_get_window_attributes_cookie_t> asked;
        for (const xcb_window_t id : ids)
            asked.push_back(xcb_get_window_attributes(connection, id));
        bool any = false;
        // The loop runs on after a hit, because each reply has to be collected and freed.
        for (const auto cookie : asked) {
            xcb_get_window_attributes_reply_t *reply
                = xcb_get_window_attributes_reply(connection, cookie, nullptr);
            // A window that is mapped inside an unmapped ancestor is unviewable rather than
            // unmapped, and counts here too.
            any = any || (reply && reply->map_state != XCB_MAP_STATE_UNMAPPED);
            free(reply);
        }
        return any;
    };
    std::vector<xcb_window_t> climbing(windows.begin(), windows.end());
    // A mapped window settles the answer before any climbing.
    if (mapped(climbing))
        return true;
    // Each window's place in the tree, climbed a step at a time for all windows at once.
    std::vector<xcb_window_t> tops;
    // The limit of 16 steps bounds the round trips; a window still climbing after that adds
    // nothing to tops.
    for (int step = 0; step < 16 && !climbing.empty(); ++step) {
        std::vector<xcb_query_tree_cookie_t> asked;
        for (const xcb_window_t id : climbing)
            asked.push_back(xcb_query_tree(connection, id));
        std::vector<xcb_window_t> next;
        for (size_t i = 0; i < asked.size(); ++i) {
            xcb_query_tree_reply_t *reply = xcb_query_tree_reply(connection, asked[i], nullptr);
            // For a window in a frame, step 0 puts the frame into next; in step 1 the frame's
            // parent is the root, so the frame goes into tops.
            if (reply && reply->parent != reply->root && reply->parent != XCB_NONE)
                next.push_back(reply->parent);
            else if (reply && step > 0)
                tops.push_back(climbing[i]);
            free(reply);
        }
        climbing = std::move(next);
    }
    return !tops.empty() && mapped(tops);
}

bool callsItselfAMenu(Display *display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // A window may name several types in order of preference; up to eight are read, and one menu
    // type among them is enough.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0,
            8, False, XA_ATOM, &type, &format, &count, &after, &data)
            != Success
        || !data)
        return false;
    const Atom menus[] = { XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False),
        XInternAtom(display, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False),
        XInternAtom(display, "_NET_WM_WINDOW_TYPE_MENU", False) };
    const auto *types = reinterpret_cast<const Atom *>(data);
    // The type is tested first, so the data is read as atoms only when it holds atoms.
    const bool menu = type == XA_ATOM && std::any_of(types, types + count, [&](Atom t) {
        return std::find(std::begin(menus), std::end(menus), t) != std::end(menus);
    });
    XFree(data);
    return menu;
}

} // namespace

// Looks through the root's direct children for windows that bypass the window manager and declare
// a menu type, leaving out the program's own. The result runs from front to back, and is empty
// without a display or when the tree cannot be read.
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
        // The search in the caller's list comes first as it needs no round trip; the property is
        // asked for last, only for windows that bypass the window manager.
        if (std::find(ownWindows.begin(), ownWindows.end(), window) != ownWindows.end()
            || !XGetWindowAttributes(display, window, &attributes) || !attributes.override_redirect
            || !callsItselfAMenu(display, window))
            continue;
        // The position is relative to the parent, here the root, so the rectangle is in root
        // coordinates.
        menus.push_back(
            { window, QRect(attributes.x, attributes.y, attributes.width, attributes.height) });
    }
    if (children)
        XFree(children);
    return menus;
}

// Without a connection, or for an empty list, the answer is false.
bool anyShown(const std::vector<unsigned long> &windows)
{
    xcb_connection_t *connection = qtXcbConnection();
    return connection && anyShownOn(connection, windows);
}

void syncWithServer()
{
    // Waits until the server has handled all requests sent so far; False keeps the events already
    // queued.
    if (Display *display = qtX11Display())
        XSync(display, False);
}
