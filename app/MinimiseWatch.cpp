// SPDX-License-Identifier: GPL-3.0-or-later
#include "MinimiseWatch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

void MinimiseWatch::watch(QWidget &window)
{
    window.installEventFilter(this);
}

bool MinimiseWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto *window = static_cast<QWidget *>(watched);
        // Told once the window's state change is complete, not from inside it.
        if (window->isMinimized())
            QTimer::singleShot(0, this, &MinimiseWatch::minimised);
    }
    return false;
}
