// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TaskBarHint.h"

#include <QEvent>
#include <QWidget>

#ifdef TAVRIN_HAVE_X11
#include "platform/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

#ifdef TAVRIN_HAVE_X11
// Sets a 32-bit property of the window, read by the window manager or the compositing manager.
void setValues(QWidget &window, const char *property, Atom type, const long *values, int count)
{
    Display *display = qtX11Display();
    if (!display)
        return;
    XChangeProperty(display, window.winId(), XInternAtom(display, property, False), type, 32,
        PropModeReplace, reinterpret_cast<const unsigned char *>(values), count);
    XFlush(display);
}
#endif

// A compositing manager draws no shadow for a window that says so (picom, xfwm4 and marco read
// this property): drawing mode's windows lie over the desktop, and a shadow of theirs would
// darken what shows under the ink, and every picture taken of it.
void setNoShadow(QWidget &window)
{
#ifdef TAVRIN_HAVE_X11
    const long none = 0;
    setValues(window, "_COMPTON_SHADOW", XA_CARDINAL, &none, 1);
#else
    Q_UNUSED(window);
#endif
}

// A compositing manager dims or fades out only the windows it takes for a program's main ones
// when they lose the keyboard (picom's inactive-dim and inactive-opacity follow the normal and
// utility types). A window the window manager does not manage says what it is, an on-screen
// notice; the window manager never reads it.
void setOverlayType(QWidget &window)
{
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        const long type = long(XInternAtom(display, "_NET_WM_WINDOW_TYPE_NOTIFICATION", False));
        setValues(window, "_NET_WM_WINDOW_TYPE", XA_ATOM, &type, 1);
    }
#else
    Q_UNUSED(window);
#endif
}

void setStates(QWidget &window)
{
#ifdef TAVRIN_HAVE_X11
    Display *display = qtX11Display();
    if (!display)
        return;
    // A window manager reads these states when the window is mapped, and may drop them when it
    // is withdrawn (KWin); the toolkit keeps states it does not manage itself.
    const long states[] = { long(XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False)),
        long(XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)) };
    setValues(window, "_NET_WM_STATE", XA_ATOM, states, 2);
#else
    Q_UNUSED(window);
#endif
}

// Told before the window is mapped: a widget hears of its showing before the window system.
class BeforeShowing : public QObject
{
public:
    BeforeShowing(QWidget &window, void (*set)(QWidget &)) : QObject(&window), m_set(set)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_set(*static_cast<QWidget *>(watched));
        return false;
    }

private:
    void (*m_set)(QWidget &);
};

} // namespace

void keepOutOfTaskBar(QWidget &window)
{
    new BeforeShowing(window, setStates);
    keepShadowsOff(window);
}

void keepShadowsOff(QWidget &window)
{
    new BeforeShowing(window, setNoShadow);
}

void keepUndimmed(QWidget &window)
{
    new BeforeShowing(window, setOverlayType);
}
