// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyboardReturn.h"

#include <algorithm>
#include <utility>

#ifdef TAVRIN_HAVE_X11
#include "platform/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window manager's word comes first, the server's input focus second. None means that no
// particular window has the keyboard.
Window activeWindow(Display *display)
{
    const Window root = DefaultRootWindow(display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    Window active = None;
    if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1,
            False, XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data) {
        // Xlib hands over format 32 items as longs, also where a long has 64 bits, so the data can
        // be read as a Window directly.
        if (type == XA_WINDOW && format == 32 && count == 1)
            active = *reinterpret_cast<Window *>(data);
        XFree(data);
    }
    if (active != None)
        return active;
    // No window manager that tells: the keyboard's own focus.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // PointerRoot and the root window name no program's window to return to, so they count as
    // None.
    return focus == PointerRoot || focus == root ? None : focus;
}

// Viewable means that the window and all its ancestors are mapped. The server refuses the focus to
// any other window with an error, so handTo() asks this first.
bool isShown(Display *display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Looks for the activation request in the list of features the window manager announces on the
// root window. Without such a list the answer is false, and handTo() sets the focus itself.
bool managerActivates(Display *display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom wanted = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
            XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM, &type, &format,
            &count, &after, &data)
            == Success
        && data) {
        const auto *atoms = reinterpret_cast<const Atom *>(data);
        found = type == XA_ATOM && std::find(atoms, atoms + count, wanted) != atoms + count;
        XFree(data);
    }
    return found;
}

} // namespace

void KeyboardReturn::remember(const std::vector<unsigned long> &ownWindows)
{
    Display *display = qtX11Display();
    if (!display)
        return;
    const Window active = activeWindow(display);
    // When one of the program's own windows is active, the window remembered earlier is kept;
    // otherwise the keyboard would later be handed back to the program itself.
    if (std::find(ownWindows.begin(), ownWindows.end(), active) == ownWindows.end())
        m_window = active;
}

void KeyboardReturn::giveBack()
{
    // The memory is emptied as it is used, so a second call passes 0, which handTo() ignores.
    // lend() keeps the window for a later giveBack().
    handTo(std::exchange(m_window, 0));
}

void KeyboardReturn::lend()
{
    handTo(m_window);
}

void KeyboardReturn::handTo(unsigned long window)
{
    Display *display = qtX11Display();
    if (!display || window == None || !isShown(display, window))
        return;
    if (managerActivates(display)) {
        // Asked as a pager would: a window manager's focus-stealing rules let a pager through.
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        // Sent to the root with these masks, the message reaches the window manager, which then
        // does the activating; the target window itself receives nothing from this call.
        XSendEvent(display, DefaultRootWindow(display), False,
            SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    XFlush(display);
}

#else

void KeyboardReturn::remember(const std::vector<unsigned long> &) { }
void KeyboardReturn::giveBack() { }
void KeyboardReturn::lend() { }
void KeyboardReturn::handTo(unsigned long) { }

#endif
