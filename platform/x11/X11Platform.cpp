// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Platform.h"

#include "X11Display.h"
#include "X11Windows.h"

#include <QCoreApplication>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <xcb/xcb.h>

// Answers the platform layer's questions about the X server and turns raw X events into compositor
// and hotkey news. Qt hands each event to nativeEventFilter, which lets the reparenting and
// stay-above handlers look on before the compositor and hotkey handlers; only a hotkey press is
// kept from Qt. The hotkey handler does nothing until grabHotkey has succeeded and stored the
// key's code. Without an X display the constructor stops early and installs no filter.
X11Platform::X11Platform(bool underWayland, bool portalAsksNobody)
{
    m_session = underWayland ? Session::XWaylandInWayland : Session::X11;
    m_shapesWindows = true;
    m_portalRefusalIsAFailure = portalAsksNobody;
    Display *display = qtX11Display();
    if (!display)
        return;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    // readCompositor asks for the owner of this selection, so the atom has to be stored before the
    // first read.
    m_compositorSelection = XInternAtom(display, name.constData(), False);
    m_compositor = readCompositor();
    int errors = 0;
    if (XFixesQueryExtension(display, &m_fixesEvents, &errors)) {
        // A new owner, a destroyed owner window and a closed client each raise an event, so a
        // compositing manager that crashes is noticed as well as one that is replaced.
        XFixesSelectSelectionInput(display, DefaultRootWindow(display), m_compositorSelection,
            XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                | XFixesSelectionClientCloseNotifyMask);
        XFlush(display);
    } else {
        // compositorEvent turns every event away while this is negative.
        m_fixesEvents = -1;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;
}

X11Platform::~X11Platform()
{
    // The application object may be gone before this one. The flag is still false if the
    // constructor found no display.
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Platform::readCompositor() const
{
    Display *display = qtX11Display();
    return display && XGetSelectionOwner(display, m_compositorSelection) != 0;
}

bool X11Platform::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto &event = *static_cast<const xcb_generic_event_t *>(message);
    reparented(event);
    m_stayAbove.handle(event);
    return compositorEvent(event) || hotkeyEvent(event);
}

// A compositing manager reads a managed window's wish for no shadow on the frame that the window
// manager puts around it: the frame gets the wish of the window it holds.
void X11Platform::reparented(const xcb_generic_event_t &event)
{
    // The top bit marks an event that a client sent, so the type is compared without it.
    if ((event.response_type & ~0x80) != XCB_REPARENT_NOTIFY)
        return;
    const auto &reparent = reinterpret_cast<const xcb_reparent_notify_event_t &>(event);
    Display *display = qtX11Display();
    // A window put back on the root has no frame, and the root itself must not get the property.
    if (!display || reparent.parent == DefaultRootWindow(display))
        return;
    const Atom shadow = XInternAtom(display, "_COMPTON_SHADOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, reparent.window, shadow, 0, 1, False, XA_CARDINAL, &type,
            &format, &count, &after, &data)
            != Success
        || !data)
        return;
    // Xlib hands out 32-bit items as longs and takes them in the same form, so the data goes back
    // as it came.
    if (count == 1 && format == 32)
        XChangeProperty(
            display, reparent.parent, shadow, XA_CARDINAL, 32, PropModeReplace, data, 1);
    XFree(data);
    XFlush(display);
}

bool X11Platform::compositorEvent(const xcb_generic_event_t &event)
{
    // The server picks the extension's first event number: with 87, the type looked for is 87 plus
    // the notify offset.
    if (m_fixesEvents < 0 || (event.response_type & ~0x80) != m_fixesEvents + XFixesSelectionNotify)
        return false;
    // The owner the event names may be gone again already: the server is asked afresh.
    setCompositor(readCompositor());
    return false;
}

namespace {

// The modifiers that are not part of a key's meaning: Caps Lock and Num Lock may be on or off.
constexpr uint16_t lockMasks[]
    = { 0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 };
constexpr uint16_t hotkeyModifiers = XCB_MOD_MASK_4 | XCB_MOD_MASK_1; // Super, Alt

} // namespace

// The server is asked at each call, so a change of compositing manager counts at once. With none
// running the answer is true as well, as picomComposites finds no selection owner.
bool X11Platform::blendsInkLettingInputThrough() const
{
    Display *display = qtX11Display();
    return display && !picomComposites(display);
}

bool X11Platform::grabHotkey(QString *problem)
{
    const auto fail = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return false;
    };
    Display *display = qtX11Display();
    xcb_connection_t *connection = qtXcbConnection();
    if (!display || !connection)
        return fail(QStringLiteral("not connected to an X server"));
    const KeyCode code = XKeysymToKeycode(display, XK_d);
    if (code == 0)
        return fail(QStringLiteral("the keyboard has no D key"));
    const xcb_window_t root = DefaultRootWindow(display);
    bool taken = false;
    // A grab matches one exact modifier state, so each lock combination needs its own: Super and
    // Alt give 0x48, with Caps Lock 0x4a, with Num Lock 0x58, with both 0x5a.
    for (const uint16_t locks : lockMasks) {
        // The check waits for the server and returns a refusal as an error to be freed; null means
        // the grab was granted.
        xcb_generic_error_t *error = xcb_request_check(connection,
            xcb_grab_key_checked(connection, 1, root, hotkeyModifiers | locks, code,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        taken = taken || error;
        free(error);
    }
    if (taken) {
        // All or nothing: a partial grab would make the hotkey depend on the lock keys. Ungrabbing
        // a combination that was refused has no effect.
        for (const uint16_t locks : lockMasks)
            xcb_ungrab_key(connection, code, root, hotkeyModifiers | locks);
        xcb_flush(connection);
        return fail(QStringLiteral("another program holds it"));
    }
    m_hotkeyCode = code;
    return true;
}

bool X11Platform::hotkeyEvent(const xcb_generic_event_t &event)
{
    const uint8_t kind = event.response_type & ~0x80;
    if (m_hotkeyCode == 0 || (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE))
        return false;
    const auto &key = reinterpret_cast<const xcb_key_press_event_t &>(event);
    // With Num Lock on, a state of 0x58 becomes 0x48 and matches hotkeyModifiers; Shift would stay
    // in and make it another shortcut.
    const uint16_t modifiers = key.state & ~uint16_t(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
    // A release counts whatever the modifiers, since Super or Alt may be let go before D;
    // otherwise m_hotkeyDown would stay set and the next press would raise no signal.
    if (key.detail != m_hotkeyCode || (kind == XCB_KEY_PRESS && modifiers != hotkeyModifiers))
        return false;
    if (kind == XCB_KEY_RELEASE) {
        m_hotkeyDown = false;
        return false;
    }
    if (!m_hotkeyDown)
        emit hotkeyPressed();
    m_hotkeyDown = true;
    // Repeated presses raise no signal but are still kept from Qt.
    return true;
}

bool X11Platform::anyMapped(const std::vector<unsigned long> &windows) const
{
    return anyShown(windows);
}

void X11Platform::syncWithServer() const
{
    ::syncWithServer();
}

std::vector<Platform::OtherWindow> X11Platform::shownMenus(
    const std::vector<unsigned long> &ownWindows) const
{
    std::vector<OtherWindow> menus;
    // The leading colons choose the free function; the plain name would find this method itself.
    for (const ShownMenu &menu : ::shownMenus(ownWindows))
        menus.push_back({ menu.id, menu.area });
    return menus;
}
