// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>

class QWidget;

// The part of a window that shows, set at the X server. A change can be sent for one area alone:
// a growing stroke sends its few new rectangles, not the thousands all the ink is made of. The
// toolkit's own mask is left alone on X11 (it would also clip the window's painting).
class WindowShape
{
public:
    explicit WindowShape(QWidget &window) : m_window(window) { }

    // All of the window shows.
    void showAll();
    // Sent only if it differs from what was last set.
    void showOnly(const QRegion &region);
    // The window shows less here and more there; only after showOnly(). Sent with the next
    // flush().
    void change(const QRegion &gone, const QRegion &added);
    void flush();

private:
    QWidget &m_window;
    bool m_shaped = false;
    QRegion m_applied; // as last set whole
    bool m_exact = false; // no change sent since: the same shape again need not be sent
};
