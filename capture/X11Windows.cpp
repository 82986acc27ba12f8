/*
 * Polls the X server until the given windows and their frames are unmapped, or half a second has
 * passed. Each check walks up the window tree again, so a frame put around a window in the
 * meantime is seen too. The caller's callback runs between checks, on the same thread.
 */
#include "X11Windows.h"

#include "X11Display.h"
#include <QDeadlineTimer>
#include <QThread>

#include <X11/Xlib.h>

namespace {

// The window's ancestor just below the root: the window itself or its window manager frame.
Window topLevelOf(Display *display, Window window)
{
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return window;
        // Xlib allocates the child list though only the parent is wanted; without this each step
        // up would leak it.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

bool isMapped(Display *display, Window window)
{
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    // IsUnviewable, a mapped window under an unmapped ancestor, still counts as mapped.
    return attributes.map_state != IsUnmapped;
}

bool anyShown(Display *display, const std::vector<unsigned long> &windows)
{
    for (unsigned long window : windows) {
        if (isMapped(display, window) || isMapped(display, topLevelOf(display, window)))
            return true;
    }
    return false;
}

} // namespace

void waitUntilUnmapped(
    const std::vector<unsigned long> &windows, const std::function<void()> &whileWaiting)
{
    Display *display = qtX11Display();
    if (!display)
        return;
    // A window manager that never unmaps a frame must not hang the program.
    QDeadlineTimer deadline(500);
    while (anyShown(display, windows) && !deadline.hasExpired()) {
        whileWaiting();
        QThread::msleep(2);
    }
}

void syncWithServer()
{
    // False keeps the events already queued, so the toolkit still gets them.
    if (Display *display = qtX11Display())
        XSync(display, False);
}
