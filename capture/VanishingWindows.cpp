// SPDX-License-Identifier: GPL-3.0-or-later
#include "VanishingWindows.h"

#include "common/Desktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include "ScreenWindows.h"

namespace {

// An application-wide event filter records this program's top-level widgets as they hide, and
// other programs' menus are added on request; both go into one list, each entry with its own
// running clock. recent() hands out the entries no older than this limit. Expired ones are only
// skipped there; they are removed when the next hide is recorded.
constexpr qint64 rememberedMs = 1000;

} // namespace

VanishingWindows::VanishingWindows(const ScreenWindows &windows, QObject *parent)
    : QObject(parent), m_windows(windows)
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
    // Over half the desktop's area is too large: at 1920x1080 the limit is 1036800 pixels, so a
    // 1920x600 window (1152000) is left out.
    if (area.width() * area.height() > desktop.width() * desktop.height() / 2)
        return false;
    m_hidden.removeIf([](const Hidden &h) { return h.since.hasExpired(rememberedMs); });
    // grab() paints the widget afresh instead of reading the screen, so a window lying over it
    // does not get into its look.
    Hidden hidden { { widget->geometry(), widget->grab().toImage() }, {} };
    hidden.since.start();
    m_hidden.append(hidden);
    return false;
}

void VanishingWindows::addClosingMenus(const std::vector<unsigned long> &ownWindows)
{
    for (const ScreenWindows::OtherWindow &menu : m_windows.shownMenus(ownWindows)) {
        Hidden hidden { { menu.area, QImage(), menu.id }, {} };
        hidden.since.start();
        m_hidden.append(hidden);
    }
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
