// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TavrinProcess.h"
#include "X11Session.h"

#include <QElapsedTimer>
#include <QImage>

// The tool strip and the tool window as the screen shows them: the strip's live and click-through
// buttons show their state, so a key's effect on drawing mode is seen on the screen.

// Whether the strip shows whole: its plain bottom margin row is one colour, which a strip still
// fading in over the desktop's pattern is not. (The tool window's frame above may cast a
// compositor's shadow on its top rows.)
inline bool wholeStrip(const QImage &look)
{
    if (look.width() < 8 || look.height() < 8)
        return false;
    const int row = look.height() - 2;
    for (int x = 2; x < look.width() - 2; ++x) {
        if (look.pixel(x, row) != look.pixel(1, row))
            return false;
    }
    return true;
}

// The tool strip as it shows: its live and click-through buttons show their state. Null while
// the strip is not shown whole.
inline QImage stripLook(const X11Session &session, const TavrinProcess &tavrin)
{
    const auto strip = tavrin.toolStrip();
    const QImage look = strip ? session.grabScreen().copy(strip->geometry) : QImage();
    return wholeStrip(look) ? look : QImage();
}

// The strip's look once it shows whole; null if it does not.
inline QImage shownStrip(const X11Session &session, const TavrinProcess &tavrin)
{
    QImage look;
    waitUntil([&] { return !(look = stripLook(session, tavrin)).isNull(); });
    return look;
}

// Presses the key and waits until the strip shows the state it leads to: `look`, or with
// `changed`, any look other than it.
inline bool pressAndWaitForStrip(const X11Session &session, const TavrinProcess &tavrin,
    const char *key, const QImage &look, bool changed = false)
{
    session.xdotool({ "key", key });
    return waitUntil([&] {
        const QImage now = stripLook(session, tavrin);
        return changed ? !now.isNull() && now != look : now == look;
    });
}

// The tool window's look once a compositor's fade-in of it is over: unchanged for 200 ms (each
// step of a fade changes it). Over a plain page a window part way in is plain too, so the strip's
// margin rule cannot tell. Null if the tool window is not shown.
inline QImage settledToolWindow(const X11Session &session, const TavrinProcess &tavrin)
{
    QImage look, last;
    QElapsedTimer unchanged;
    waitUntil([&] {
        const auto window = tavrin.toolWindow();
        look = window ? session.grabScreen().copy(window->geometry) : QImage();
        if (look.isNull() || look != last) {
            last = look;
            unchanged.start();
            return false;
        }
        return unchanged.elapsed() >= 200;
    });
    return look;
}
