// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InputPane.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#ifdef TAVRIN_HAVE_X11
#include "platform/x11/X11Display.h"
#include "platform/x11/X11Windows.h"
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef TAVRIN_HAVE_X11
Qt::MouseButton buttonOf(int detail)
{
    switch (detail) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    // X reports wheel steps as buttons 4 to 7. They end here, and nativeEventFilter() recognises
    // them by NoButton.
    default:
        return Qt::NoButton;
    }
}

Qt::MouseButtons buttonsOf(int state)
{
    Qt::MouseButtons buttons;
    buttons.setFlag(Qt::LeftButton, state & Button1Mask);
    buttons.setFlag(Qt::MiddleButton, state & Button2Mask);
    buttons.setFlag(Qt::RightButton, state & Button3Mask);
    return buttons;
}

Qt::KeyboardModifiers modifiersOf(int state)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, state & ShiftMask);
    modifiers.setFlag(Qt::ControlModifier, state & ControlMask);
    modifiers.setFlag(Qt::AltModifier, state & Mod1Mask);
    return modifiers;
}
#endif

} // namespace

InputPane::InputPane(QWidget &surface) : m_surface(surface) { }

InputPane::~InputPane()
{
    // The pane is unmapped first, then the filter goes, and only then the window, so the filter
    // never runs for a pane that has been destroyed.
    withdraw();
#ifdef TAVRIN_HAVE_X11
    if (m_window) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        if (Display *display = qtX11Display())
            XDestroyWindow(display, m_window);
    }
#endif
}

// Lays an invisible window over the area, just below the given one, so that pointer events which
// that one does not take land here and nativeEventFilter() can replay them on m_surface. It may be
// called again to move or restack the pane.
void InputPane::cover(const QRect &area, QWidget &above)
{
#ifdef TAVRIN_HAVE_X11
    Display *display = qtX11Display();
    if (!display)
        return;
    // The window and the filter are made once: withdraw() only unmaps, and a later call reuses
    // both.
    if (!m_window) {
        XSetWindowAttributes attributes {};
        // Not the window manager's: it neither frames, focuses nor restacks it.
        attributes.override_redirect = True;
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        attributes.cursor = XCreateFontCursor(display, XC_crosshair);
        // An InputOnly window draws nothing, and the server accepts it only with a depth and a
        // border width of 0.
        m_window = XCreateWindow(display, DefaultRootWindow(display), area.x(), area.y(),
            unsigned(area.width()), unsigned(area.height()), 0, 0, InputOnly, CopyFromParent,
            CWOverrideRedirect | CWEventMask | CWCursor, &attributes);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    XMoveResizeWindow(
        display, m_window, area.x(), area.y(), unsigned(area.width()), unsigned(area.height()));
    XWindowChanges below {};
    // A restacking sibling must have the same parent as the pane, which is the root. A window
    // manager may have put the widget's own window inside a frame, hence frameOf().
    below.sibling = frameOf(above.winId());
    below.stack_mode = Below;
    XMapWindow(display, m_window);
    XConfigureWindow(display, m_window, CWSibling | CWStackMode, &below);
    XFlush(display);
    m_covering = true;
#else
    Q_UNUSED(area);
    Q_UNUSED(above);
#endif
}

void InputPane::withdraw()
{
#ifdef TAVRIN_HAVE_X11
    if (m_window && m_covering) {
        if (Display *display = qtX11Display()) {
            XUnmapWindow(display, m_window);
            XFlush(display);
        }
    }
#endif
    // Cleared even when no display was reached, so a second call has nothing to do.
    m_covering = false;
}

bool InputPane::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
#ifdef TAVRIN_HAVE_X11
    if (!m_window || type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client with SendEvent; it is masked off so that
    // the kind compares equal either way.
    const int kind = event->response_type & ~0x80;
    if (kind != XCB_BUTTON_PRESS && kind != XCB_BUTTON_RELEASE && kind != XCB_MOTION_NOTIFY)
        return false;
    // Press, release and motion events share their layout.
    const auto *pointer = reinterpret_cast<const xcb_button_press_event_t *>(event);
    // The filter sees the events of all the program's windows; those not meant for the pane go on
    // to the toolkit.
    if (pointer->event != m_window)
        return false;
    const QPointF global(pointer->root_x, pointer->root_y);
    const QPointF local = m_surface.mapFromGlobal(global);
    const Qt::MouseButton button
        = kind == XCB_MOTION_NOTIFY ? Qt::NoButton : buttonOf(pointer->detail);
    // For a left press the state still lacks Button1Mask, so the button is added below; for its
    // release the state still has the bit, so it is taken out, leaving no button held.
    Qt::MouseButtons buttons = buttonsOf(pointer->state);
    // The state is the one before this event.
    if (kind == XCB_BUTTON_PRESS)
        buttons |= button;
    else if (kind == XCB_BUTTON_RELEASE)
        buttons &= ~button;
    const QEvent::Type qtType = kind == XCB_BUTTON_PRESS ? QEvent::MouseButtonPress
        : kind == XCB_BUTTON_RELEASE                     ? QEvent::MouseButtonRelease
                                                         : QEvent::MouseMove;
    if (kind != XCB_MOTION_NOTIFY && button == Qt::NoButton)
        return true; // the wheel: nothing to draw
    QMouseEvent mouse(qtType, local, global, button, buttons, modifiersOf(pointer->state));
    // Delivery is synchronous: the surface has handled the event before this returns, so it can
    // live on the stack.
    QCoreApplication::sendEvent(&m_surface, &mouse);
    return true;
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return false;
#endif
}
