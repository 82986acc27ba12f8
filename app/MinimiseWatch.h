// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Tells when the window manager minimised one of the watched windows: its minimise box, a
// "show the desktop" key. Some window managers offer the box on every window, whatever the
// window asks for, and minimise the owner and its tool windows together.
class MinimiseWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void watch(QWidget &window);

signals:
    void minimised();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
