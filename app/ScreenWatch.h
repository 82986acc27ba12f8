// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QScreen;

// Tells once when the desktop's monitors changed: one added or removed (a projector plugged in),
// resized, moved, or another made the main one. A burst of changes from one plug is told once.
class ScreenWatch : public QObject
{
    Q_OBJECT
public:
    explicit ScreenWatch(QObject *parent = nullptr);

signals:
    void changed();

private:
    void watchScreen(QScreen *screen);
    void changeSoon();

    bool m_pending = false;
};
