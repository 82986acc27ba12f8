// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <xcb/xcb.h>

class QWidget;

// Keeps a window above another program's full-screen window (a slide show that drawing mode
// lets the input through to). A window manager puts the full-screen window with the keyboard
// above every other (openbox, KWin), and openbox also one on a monitor where the window with the
// keyboard is not; but it keeps the windows that are transient for it above it: the windows are
// made transient for it for that while.
class X11StayAbove
{
public:
    // Follows the window with the keyboard from now on, or no longer (an empty list): each
    // window then goes back to being transient for its parent's window, if it has one.
    void keepAbove(const QList<QWidget *> &windows);
    // Sees the window manager name another window as the one with the keyboard, or restack.
    void handle(const xcb_generic_event_t &event);

private:
    void follow();
    void setTransientFor(unsigned long owner);

    QList<QPointer<QWidget>> m_windows;
    unsigned long m_owner = 0;
};
