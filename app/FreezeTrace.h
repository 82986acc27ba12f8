// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// With TAVRIN_TRACE set, writes to standard error when each stage of switching on happens, on the
// system's monotonic clock in microseconds ("tavrin-trace <stage> <time>"), so that a probe
// outside the program can tell where the time between a click and the painted windows goes:
// a mouse press arriving, a toggle asked for, the switch-on handler, the picture grabbed, each
// window exposed by the server and painted, and the drawing window minimised by the window
// manager; and the switches between the live desktop and a frozen picture done. Without it, nothing
// is watched or written.
class FreezeTrace : public QObject
{
    Q_OBJECT
public:
    explicit FreezeTrace(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void mark(const char *stage) const;
    // Marks the window's exposures and paints as "<name>-exposed" and "<name>-painted".
    void watch(QWidget &window, const char *name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_enabled;
};
