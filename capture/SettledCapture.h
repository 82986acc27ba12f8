// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScreenPicture.h"
#include "VanishingWindows.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class ScreenWindows;
class ScreenCapture;

// A picture of the live desktop once the program's own windows and menus are really gone from
// the screen, answered by taken(). The window system unmaps hidden windows asynchronously: the
// picture waits until none of them is mapped any more. Without a compositing manager it is taken
// then. With one, grabs are taken a frame apart until the places where windows were hidden a
// moment ago (with their shadows) neither show those windows nor change between two frames (a
// fade ends), within a deadline; another program's menu, whose look is unknown, must stay still
// for longer. The last grab is the answer when the deadline passes.
// A window without a look of its own and without an id is the program's ink, taken out of sight
// over the live desktop: the programs below repaint what it uncovers, with a compositing manager
// or without, so its place must stay the same for two frames.
// Nothing waits here: each step is a turn of the event loop or a timer.
class SettledCapture : public QObject
{
    Q_OBJECT
public:
    SettledCapture(ScreenCapture &capture, const ScreenWindows &windows, QObject *parent = nullptr);

    // Starts; a request while one is under way is answered by that one. With `held`, a picture
    // the window system keeps will do where no frames need comparing (ScreenPicture::held).
    void take(const QList<VanishingWindows::Window> &vanishing, bool held = false);
    bool busy() const { return m_phase != Phase::Idle; }
    // Called just before a held picture is asked for: what must be read of the window system
    // before the picture shows is read while it is idle, not behind the copy of the screen.
    void setBeforeHeldGrab(std::function<void()> before) { m_beforeHeldGrab = std::move(before); }
    // Gives the picture up: taken() follows at once with an empty picture.
    void cancel();

    static constexpr int unmapDeadlineMs = 500;
    static constexpr int settleDeadlineMs = 800;
    static constexpr int frameMs = 20;

signals:
    void taken(const ScreenPicture &picture);

private:
    enum class Phase { Idle, Unmapping, Grabbing, Settling };
    void checkUnmapped();
    void grabbed(const ScreenPicture &picture);
    void answer(ScreenPicture picture);

    ScreenCapture &m_capture;
    const ScreenWindows &m_windows;
    Phase m_phase = Phase::Idle;
    QList<VanishingWindows::Window> m_vanishing;
    std::vector<unsigned long> m_unmapping;
    QDeadlineTimer m_deadline;
    QTimer m_next;
    ScreenPicture m_previous;
    int m_stillFrames = 0;
    int m_stillFramesNeeded = 0;
    bool m_held = false;
    std::function<void()> m_beforeHeldGrab;
};
