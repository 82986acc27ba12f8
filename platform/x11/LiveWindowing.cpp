// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowCalls.h"

#include <QWidget>
#include <QWindow>

#ifdef TAVRIN_HAVE_X11
#include "platform/x11/X11Display.h"
#include "platform/x11/X11Windows.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#endif

#ifdef TAVRIN_HAVE_X11
namespace {

const char typedAsNotice[] = "tavrinTypedAsNotice";

// A window letting input through never has the keyboard: picom dims such a normal window (the
// ink over the show that is given the keys), so there it says it is an on-screen notice
// meanwhile, which picom never dims, and openbox and xfwm4 keep where it is. The window
// managers' own compositors dim nothing, and marco re-places a window whose type changes. A
// window the window manager does not manage says so all the time already.
void typeAsNotice(Display *display, QWidget &window, bool notice)
{
    if (window.windowFlags() & Qt::X11BypassWindowManagerHint
        || window.property(typedAsNotice).toBool() == notice
        || (notice && !picomComposites(display)))
        return;
    window.setProperty(typedAsNotice, notice);
    const Atom type = XInternAtom(
        display, notice ? "_NET_WM_WINDOW_TYPE_NOTIFICATION" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(display, window.winId(), XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
        XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&type), 1);
}

} // namespace
#endif

void letInputThrough(QWidget &window, bool through)
{
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        // An empty input shape: the window shows as before and takes no pointer event.
        if (through)
            XShapeCombineRectangles(
                display, window.winId(), ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        else
            XShapeCombineMask(display, window.winId(), ShapeInput, 0, 0, None, ShapeSet);
        typeAsNotice(display, window, through);
        XFlush(display);
        return;
    }
#endif
    if (QWindow *handle = window.windowHandle())
        handle->setFlag(Qt::WindowTransparentForInput, through);
}

void keepAbove(QWidget &window, bool above)
{
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        // Asked of the window manager, as for any mapped window.
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window.winId();
        event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = above ? 1 : 0; // add, remove
        event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
        event.xclient.data.l[3] = 1; // a normal program
        XSendEvent(display, DefaultRootWindow(display), False,
            SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display);
        return;
    }
#endif
    if (QWindow *handle = window.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, above);
}

void stackJustAbove(QWidget &window, QWidget &below)
{
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        XWindowChanges changes {};
        changes.sibling = frameOf(below.winId());
        changes.stack_mode = Above;
        XConfigureWindow(display, window.winId(), CWSibling | CWStackMode, &changes);
        XFlush(display);
        return;
    }
#endif
    window.raise();
}
