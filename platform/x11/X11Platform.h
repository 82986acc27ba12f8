// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "X11StayAbove.h"
#include "platform/Platform.h"

#include <QAbstractNativeEventFilter>
#include <xcb/xcb.h>

// An X client: of an X server of its own (X11), or of a Wayland desktop's XWayland, whose
// screen only the desktop's portal sees whole. The compositing manager's coming and going (the
// owner of the screen's _NET_WM_CM_S selection) is watched through the X server's selection
// events.
class X11Platform : public Platform, public QAbstractNativeEventFilter
{
public:
    X11Platform(bool underWayland, bool portalAsksNobody);
    ~X11Platform() override;

    bool grabHotkey(QString *problem) override;
    void keepAboveFullScreen(const QList<QWidget *> &windows) const override
    {
        m_stayAbove.keepAbove(windows);
    }
    bool blendsInkLettingInputThrough() const override;
    bool anyMapped(const std::vector<unsigned long> &windows) const override;
    void syncWithServer() const override;
    std::vector<OtherWindow> shownMenus(
        const std::vector<unsigned long> &ownWindows) const override;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

private:
    bool readCompositor() const;
    bool compositorEvent(const xcb_generic_event_t &event);
    bool hotkeyEvent(const xcb_generic_event_t &event);
    void reparented(const xcb_generic_event_t &event);

    unsigned long m_compositorSelection = 0;
    int m_fixesEvents = -1; // the first event number of the selection extension; -1 without it
    unsigned char m_hotkeyCode = 0; // the key's code while it is the program's
    bool m_hotkeyDown = false; // a key held down repeats its press: one press counts
    bool m_filtering = false;
    mutable X11StayAbove m_stayAbove; // a window call, as the others
};
