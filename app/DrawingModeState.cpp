// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeState.h"

#include <QCoreApplication>

// The dialog counts stay as they are: a dialog may still be open, and its closeDialog has to find
// itself counted.
void DrawingModeState::switchOff(OffBy by)
{
    m_offBy = by;
    m_phase = Phase::Off;
    m_spotlit = false;
    setLive(false);
}

QString DrawingModeState::switchCaption() const
{
    if (m_phase != Phase::Off)
        return QCoreApplication::translate("DrawingModeState", "关闭写字 ");
    switch (m_offBy) {
    case OffBy::Start:
        return QCoreApplication::translate("DrawingModeState", "关闭写字");
    case OffBy::Tray:
        return QCoreApplication::translate("DrawingModeState", "写字 ");
    case OffBy::ToolWindow:
        break;
    }
    return QCoreApplication::translate("DrawingModeState", "写字");
}

void DrawingModeState::setLive(bool live)
{
    m_live = live;
    // Live and magnifying exclude each other: setMagnifying refuses while m_live is set, and this
    // ends a magnifier already on.
    if (live)
        m_magnifying = false;
    if (!live)
        m_clickThrough = false;
}

// The wait for a picture outlasts a switch-off and on again while it is taken: it is not reset.
void DrawingModeState::beginSwitching()
{
    m_phase = Phase::Switching;
}

void DrawingModeState::switchOn()
{
    m_phase = Phase::On;
    m_waiting = false;
}

void DrawingModeState::openDialog(Dialog dialog)
{
    ++(dialog == Dialog::Save ? m_saves : m_others);
}

void DrawingModeState::closeDialog(Dialog dialog)
{
    // A reference, so the decrement reaches the member itself. The zero check ignores an unmatched
    // close: at -1, the next Save dialog would bring m_saves to 0 and toolWindowsShown would still
    // answer true.
    int &open = dialog == Dialog::Save ? m_saves : m_others;
    if (open > 0)
        --open;
}
