// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Drawing mode's state: off, switching on (the screen's picture is being taken), or on; and the
// dialogs open meanwhile. The tray, a second start, Esc, the tool window's switch and the dialogs
// change this state; the controller then makes the windows match it in one function, so that
// what shows is what the state says, whatever happened while a dialog was open.
class DrawingModeState
{
public:
    enum class Phase { Off, Switching, On };
    // How drawing mode last went off: the tool window's switch button says so in its caption.
    enum class OffBy { Start, Tray, ToolWindow };
    enum class Dialog {
        Save, // its question stands in for the tool windows, which go away meanwhile
        Other, // a colour, a message, a region to select: the windows stay as they are
    };

    Phase phase() const { return m_phase; }
    bool isOn() const { return m_phase == Phase::On; }
    bool isSwitching() const { return m_phase == Phase::Switching; }
    // On, or on its way: a toggle now switches off.
    bool isOnOrSwitching() const { return m_phase != Phase::Off; }
    bool dialogOpen() const { return m_saves + m_others > 0; }

    void switchOff(OffBy by = OffBy::Tray);
    OffBy offBy() const { return m_offBy; }
    // The switch button's caption, told by the phase and how drawing mode went off.
    QString switchCaption() const;
    // The program is ending: nothing shows any more, and no question is asked.
    void quit()
    {
        switchOff();
        m_quitting = true;
    }
    bool isQuitting() const { return m_quitting; }
    void beginSwitching();
    void switchOn();
    // A capture that keeps the user waiting shows the white page with a word on it.
    void setWaitingForPicture(bool waiting) { m_waiting = waiting; }
    void openDialog(Dialog dialog);
    void closeDialog(Dialog dialog);
    // A picture of the live desktop is being taken: the tool windows are out of it meanwhile,
    // and the drawing window too where it cannot be made invisible while shown (Wayland).
    void setTakingPicture(bool taking, bool drawingWindowToo = false)
    {
        m_takingPicture = taking;
        m_drawingWindowAside = taking && drawingWindowToo;
    }
    bool isTakingPicture() const { return m_takingPicture; }
    // The magnifier enlarges the frozen picture; the live desktop is none, and live mode ends it.
    void setMagnifying(bool on) { m_magnifying = on && !m_live; }
    bool isMagnifying() const { return m_magnifying; }
    // The spotlight around the pointer; each switch-on starts without it.
    void setSpotlit(bool on) { m_spotlit = on; }
    bool isSpotlit() const { return isOn() && m_spotlit; }

    // Live: the desktop moves under the ink instead of a frozen picture. Each switch-on starts
    // frozen. Click-through (live only) lets the pointer and keyboard reach the windows below.
    void setLive(bool live);
    void setClickThrough(bool through) { m_clickThrough = through && m_live; }
    bool isLive() const { return isOn() && m_live; }
    bool isClickThrough() const { return isLive() && m_clickThrough; }

    bool drawingWindowShown() const
    {
        return (isOn() && !m_drawingWindowAside) || waitingNoticeShown();
    }
    bool waitingNoticeShown() const { return isSwitching() && m_waiting; }
    bool toolWindowsShown() const { return isOn() && m_saves == 0 && !m_takingPicture; }

private:
    Phase m_phase = Phase::Off;
    OffBy m_offBy = OffBy::Start;
    bool m_quitting = false;
    bool m_magnifying = false;
    bool m_spotlit = false;
    bool m_waiting = false;
    int m_saves = 0;
    int m_others = 0;
    bool m_takingPicture = false;
    bool m_drawingWindowAside = false;
    bool m_live = false;
    bool m_clickThrough = false;
};
