// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingMode.h"

#include "CommandActions.h"
#include "DrawingWindow.h"
#include "FreezeTrace.h"
#include "common/Desktop.h"
#include "platform/Platform.h"
#include "surface/Canvas.h"
#include "surface/LivePicture.h"
#include "surface/PenMarker.h"
#include "surface/ToolRouter.h"
#include "toolwindow/ToolStrip.h"
#include "toolwindow/ToolWindow.h"

#include <QAction>
#include <QCursor>

// Live mode: the desktop moving under the drawing, and clicks let through to it.

bool DrawingMode::shapedLive() const
{
    return m_mode.isLive() && m_platform.shapesWindows()
        && (!m_platform.compositorRunning()
            || (m_mode.isClickThrough() && !m_platform.blendsInkLettingInputThrough()));
}

void DrawingMode::matchLive(const DrawingModeState &was)
{
    DrawingWindow &drawing = m_windows.drawing;
    const bool through = m_mode.isClickThrough();
    drawing.letInputThrough(through);
    drawing.showDesktopLive(m_mode.isLive(), shapedLive());
    keepInkAboveShows();
    // A desktop that draws nothing below a full-screen window gets one that is not.
    if (m_platform.liveDesktop() == Platform::LiveDesktop::ThroughItselfNotFullScreen
        && drawing.isVisible()) {
        drawing.hide();
        showDrawingWindow();
    }
    if (through) {
        drawing.penMarker().hide();
        // Keys go through too: to the window that had the keyboard before drawing mode (a
        // show that a remote turns the pages of).
        if (!was.isClickThrough())
            m_keyboardReturn.lend();
    } else if (was.isClickThrough() && m_mode.isOn()) {
        drawing.activateWindow();
        drawing.showPenMarkerAt(QCursor::pos());
    }
}

// A compositing manager that comes or goes while live changes how the ink can show over the
// desktop: blended by it, or in a window shaped to the ink.
void DrawingMode::compositorChanged()
{
    if (!m_mode.isLive())
        return;
    m_windows.drawing.showDesktopLive(true, shapedLive());
    keepInkAboveShows();
}

// Letting input through, the window with the ink and the tool windows stay above a full-screen
// show that is clicked or given the keys.
void DrawingMode::keepInkAboveShows()
{
    const bool through = m_mode.isClickThrough() && m_mode.isOn();
    m_platform.keepAboveFullScreen(through
            ? QList<QWidget *> { &m_windows.drawing.inkWindow(), &m_windows.tool, &m_windows.strip }
            : QList<QWidget *> {});
}

bool DrawingMode::takeShownPicture(std::function<void(const QImage &)> then)
{
    m_held.complete();
    Canvas &surface = m_windows.drawing.drawingSurface();
    if (!m_mode.isLive()) {
        then(surface.shownImage());
        return true;
    }
    const QImage shown = surface.shownImage();
    return takeDesktopUnderInk([this, shown, then](const ScreenPicture &desktop) {
        bringBackIntoSight();
        then(inkOverDesktop(desktop.image(), shown));
    });
}

bool DrawingMode::takeDesktopUnderInk(std::function<void(const ScreenPicture &)> then)
{
    if (busy())
        return false;
    // A window that can be shaped out of sight keeps the keyboard; elsewhere it goes away.
    const bool shapedAway = m_platform.shapesWindows();
    m_mode.setTakingPicture(true, !shapedAway);
    matchWindows();
    if (shapedAway)
        m_windows.drawing.setOutOfSight(true);
    // The ink's place has no look to tell it by: the desktop under it must have settled.
    QList<VanishingWindows::Window> vanishing = m_vanishing.recent();
    vanishing.append({ desktopGeometry(), QImage(), 0 });
    takePicture(vanishing, std::move(then));
    return true;
}

void DrawingMode::bringBackIntoSight()
{
    m_windows.drawing.setOutOfSight(false);
    m_mode.setTakingPicture(false);
    if (!m_mode.isQuitting())
        matchWindows();
}

void DrawingMode::toggleLive()
{
    if (!m_mode.isOn() || busy()) {
        m_windows.actions.live->setChecked(m_mode.isLive());
        return;
    }
    if (!m_mode.isLive()) {
        m_mode.setLive(true);
        matchWindows();
        m_trace.mark("live");
        return;
    }
    // Frozen again: the desktop as it is now, under the same drawing.
    takeDesktopUnderInk([this](const ScreenPicture &picture) {
        m_windows.drawing.drawingSurface().setBackgroundPicture(picture.image());
        m_mode.setLive(false);
        matchWindows();
        bringBackIntoSight();
        m_trace.mark("frozen");
    });
}

void DrawingMode::toggleClickThrough()
{
    if (!m_mode.isLive()) {
        m_windows.actions.clickThrough->setChecked(false);
        return;
    }
    m_mode.setClickThrough(!m_mode.isClickThrough());
    matchWindows();
}

void DrawingMode::takePenBack()
{
    if (!m_mode.isClickThrough())
        return;
    m_mode.setClickThrough(false);
    matchWindows();
}
