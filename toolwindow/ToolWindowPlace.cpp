// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolWindowPlace.h"

QPoint ToolWindowPlace::choose(const QRect &monitor, const QSize &frame, const QPoint &pointer,
    const std::optional<QPoint> &movedTo, const QRect &desktop)
{
    if (movedTo && desktop.intersects(QRect(*movedTo, frame)))
        return *movedTo;
    // A pointer in the left half goes with the right corners, and so on; the middle itself
    // with the top-left, where the window has always opened.
    const QPoint centre = monitor.center();
    const bool onMonitor = monitor.contains(pointer);
    const bool right = onMonitor && pointer.x() < centre.x();
    const bool bottom = onMonitor && pointer.y() < centre.y();
    const int x = right ? monitor.right() + 1 - margin - frame.width() : monitor.left() + margin;
    const int y = bottom ? monitor.bottom() + 1 - margin - frame.height() : monitor.top() + margin;
    return { x, y };
}

QPoint ToolStripPlace::choose(const QRect &toolFrame, const QSize &strip, const QRect &monitor)
{
    const int x = qMax(monitor.left(), qMin(toolFrame.left(), monitor.right() + 1 - strip.width()));
    const int below = toolFrame.bottom() + 1 + gap;
    if (below + strip.height() <= monitor.bottom() + 1)
        return { x, below };
    return { x, toolFrame.top() - gap - strip.height() };
}
