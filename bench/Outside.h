// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Samples.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <memory>

struct OutsideResults
{
    QString error;
    // ms from the request to the frozen picture and the tool window both on the screen: switched
    // on about a second after the last switch-off (from the tray, and by a second start), 40 s
    // after it and after a long rest.
    Samples click, hotkey, rest, longRest, scrot;
    // ms from the key F until the desktop, changed meanwhile under the frozen picture, shows.
    Samples toLive;
    // ms until the quickest change of the whole screen is seen: the floor under the switch.
    Samples wholeScreen;
    // ms from mapping three plain windows (the screen's size, and two small ones where the tool
    // window and strip open) until the large one and the tool window's show, as the switch-on is
    // timed: the window manager's floor under it.
    Samples windowsMapped;
    // ms of a raw shared-memory grab of the whole screen, as the program's grab reads it.
    Samples rawGrab;
    QMap<QString, Samples> clickParts, hotkeyParts, restParts, longRestParts; // ms to a stage
    double memoryFresh = 0, memoryAfterOff = 0;
    // While off, after 40 s and after the long rest: the program's resident memory and its
    // pixmaps in the X server, in MB.
    double restResident = 0, restPixmaps = 0, longResident = 0, longPixmaps = 0;
    double longRestMinutes = 0;
};

// The real program on a desktop of this size with a window manager and a tray, switched on as a
// user does. The long rest is measured last, so that other figures can be taken meanwhile.
class OutsideBench
{
public:
    // With `compositor`, picom runs beside openbox.
    OutsideBench(QSize size, const QImage &desktop, bool compositor = false);
    ~OutsideBench();

    // Switch-ons shortly after switching off, from the tray and by a second start, then after 40
    // seconds' rest; the program's memory while off; scrot of the same screen.
    void measureUse();
    // Switches from the frozen picture to the live desktop with the key F.
    void measureLiveSwitch();
    // A window of the screen's size, mapped beforehand with nothing of it showing and its pixels
    // already at the X server, shown by a change of its shape: no program can change the whole
    // screen sooner. Under a compositing manager, its frame at this size.
    void measureWholeScreenChange();
    // Three plain windows, in the place and size of the drawing window, the tool window and the
    // strip, their pixels held by the X server, mapped at once, until the first two show (the
    // window manager handles them in turn): no program's windows managed by this window manager
    // can show sooner.
    void measureWindowManagerFloor();
    // A bare XShmGetImage of the whole screen, from a client of the same server.
    void measureRawGrab();
    // One switch-on once `restMs` have passed since the last switch-off.
    void measureAfterRest(double restMs);
    const OutsideResults &results() const { return m_results; }
    QSize size() const;

private:
    struct Desktop;
    std::unique_ptr<Desktop> m_desktop;
    OutsideResults m_results;
};
