#include "X11Platform.h"

#include "X11Display.h"
#include "X11Windows.h"

#include <QCoreApplication>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <xcb/xcb.h>

X11Platform::X11Platform(bool underWayland, bool portalAsksNobody)
{
    m_session = underWayland ? Session::XWaylandInWayland : Session::X11;
    m_shapesWindows = true;
    m_portalRefusalIsAFailure = portalAsksNobody;
    Display *display = qtX11Display();
    if (!display)
        return;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    m_compositorSelection = XInternAtom(display, name.constData(), False);
    m_compositor = readCompositor();
    int errors = 0;
    if (XFixesQueryExtension(display, &m_fixesEvents, &errors)) {
        XFixesSelectSelectionInput(display, DefaultRootWindow(display), m_compositorSelection,
            XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                | XFixesSelectionClientCloseNotifyMask);
        XFlush(display);
        QCoreApplication::instance()->installNativeEventFilter(this);
    } else {
        m_fixesEvents = -1;
    }
}

X11Platform::~X11Platform()
{
    if (m_fixesEvents >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Platform::readCompositor() const
{
    Display *display = qtX11Display();
    return display && XGetSelectionOwner(display, m_compositorSelection) != 0;
}

bool X11Platform::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (m_fixesEvents < 0 || type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != m_fixesEvents + XFixesSelectionNotify)
        return false;
    // The owner the event names may be gone again already: the server is asked afresh.
    setCompositor(readCompositor());
    return false;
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
    for (const ShownMenu &menu : ::shownMenus(ownWindows))
        menus.push_back({ menu.id, menu.area });
    return menus;
}
