/*
 * Watches the application's hide events and remembers each hidden top-level window's place and
 * look for one second. Menus of other programs join the same list through addClosingMenus(), with
 * an id but no look. recent() hands out the entries whose own timer has not run out.
 */
#include "VanishingWindows.h"

#include "common/Desktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#ifdef TAVRIN_HAVE_X11
#include "X11Display.h"
#include "X11Windows.h"
#include <X11/Xlib.h>
#endif

namespace {

constexpr qint64 rememberedMs = 1000;

} // namespace

VanishingWindows::VanishingWindows(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool VanishingWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow() || !widget->testAttribute(Qt::WA_WState_Created))
        return false;
    // A window as large as the desktop looks like the desktop itself: nothing to tell apart.
    const QRect area = widget->frameGeometry();
    const QSize desktop = desktopGeometry().size();
    // On a 1920x1080 desktop the limit is 1,036,800 pixels, so a 1200x900 window (1,080,000) is
    // not remembered.
    if (area.width() * area.height() > desktop.width() * desktop.height() / 2)
        return false;
    // Old entries are removed only here; recent() merely skips them.
    m_hidden.removeIf([](const Hidden &h) { return h.since.hasExpired(rememberedMs); });
    // geometry() leaves out the window frame, as grab() does, so area and look cover the same
    // pixels.
    Hidden hidden { { widget->geometry(), widget->grab().toImage() }, {} };
    hidden.since.start();
    m_hidden.append(hidden);
    return false;
}

void VanishingWindows::addClosingMenus(const std::vector<unsigned long> &ownWindows)
{
#ifdef TAVRIN_HAVE_X11
    for (const ShownMenu &menu : shownMenus(ownWindows)) {
        Hidden hidden { { menu.area, QImage(), menu.id }, {} };
        hidden.since.start();
        m_hidden.append(hidden);
    }
#else
    Q_UNUSED(ownWindows);
#endif
}

QList<VanishingWindows::Window> VanishingWindows::recent() const
{
    QList<Window> windows;
    for (const Hidden &h : m_hidden) {
        if (!h.since.hasExpired(rememberedMs))
            windows.append(h.window);
    }
    return windows;
}

bool compositorRunning()
{
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        // The selection is per screen, _NET_WM_CM_S0 for screen 0, and a running compositing
        // manager owns it.
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
        return XGetSelectionOwner(display, XInternAtom(display, name.constData(), False)) != 0;
    }
#endif
    return false;
}
