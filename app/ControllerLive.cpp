#include "Controller.h"

#include "DrawingWindow.h"
#include "capture/SettledGrab.h"
#include "capture/VanishingWindows.h"
#include "common/Desktop.h"
#include "surface/Canvas.h"
#include "surface/LivePicture.h"
#include "surface/PenMarker.h"
#include "surface/ToolRouter.h"

#include <QAction>
#include <QCursor>

// Live mode: the desktop moving under the drawing, and clicks let through to it.

void Controller::matchLive(const DrawingModeState &was)
{
    const bool live = m_mode.isLive();
    const bool through = m_mode.isClickThrough();
    m_drawingWindow->letInputThrough(through);
    // Without a compositing manager nothing blends the window over the desktop: it takes the
    // shape of its ink instead. So it does while clicks go through: the window manager keeps
    // its own window above the windows clicked, not one it does not manage.
    m_drawingWindow->showDesktopLive(
        live, live && talksX11(m_session) && (through || !compositorRunning()));
    // A desktop that draws nothing below a full-screen window gets one that is not.
    if (m_session == Session::Wayland && waylandSeeThrough() == WaylandSeeThrough::Cover
        && m_drawingWindow->isVisible()) {
        m_drawingWindow->hide();
        showDrawingWindow();
    }

    m_actions.live->setChecked(live);
    // A Wayland compositor lets no input through the palette that lies inside the window.
    m_actions.clickThrough->setEnabled(live && talksX11(m_session));
    m_actions.clickThrough->setChecked(through);
    // The magnifier enlarges a picture; the live desktop is none.
    if (live && m_zoomMode)
        toggleZoomMode();
    m_actions.zoom->setEnabled(!live);
    if (through) {
        m_drawingWindow->penMarker().hide();
    } else if (was.isClickThrough() && m_mode.isOn()) {
        m_drawingWindow->activateWindow();
        m_drawingWindow->showPenMarkerAt(QCursor::pos());
    }
}

QImage Controller::shownPicture()
{
    const QImage shown = m_drawingWindow->drawingSurface().shownImage();
    if (!m_mode.isLive())
        return shown;
    const ScreenPicture desktop = takeDesktopUnderInk();
    bringBackIntoSight();
    return inkOverDesktop(desktop.image(), shown);
}

ScreenPicture Controller::takeDesktopUnderInk()
{
    // An X11 window can be shaped out of sight and keep the keyboard; elsewhere it goes away.
    const bool shapedAway = talksX11(m_session);
    m_mode.setTakingPicture(true, !shapedAway);
    matchWindows();
    if (shapedAway)
        m_drawingWindow->setOutOfSight(true);
    // The ink's place has no look to tell it by: the desktop under it must have settled.
    QList<VanishingWindows::Window> vanishing = m_vanishing.recent();
    vanishing.append({ desktopGeometry(), QImage(), 0 });
    return capturePicture(vanishing);
}

void Controller::bringBackIntoSight()
{
    m_drawingWindow->setOutOfSight(false);
    m_mode.setTakingPicture(false);
    matchWindows();
}

void Controller::toggleLive()
{
    if (!m_mode.isOn() || m_capturing) {
        m_actions.live->setChecked(m_mode.isLive());
        return;
    }
    m_router->finish();
    if (m_mode.isLive()) {
        // Frozen again: the desktop as it is now, under the same drawing.
        const ScreenPicture picture = takeDesktopUnderInk();
        m_drawingWindow->drawingSurface().setBackgroundPicture(picture.image());
        m_mode.setLive(false);
        matchWindows();
        bringBackIntoSight();
        m_trace.mark("frozen");
        return;
    }
    m_mode.setLive(true);
    matchWindows();
    m_trace.mark("live");
}

void Controller::toggleClickThrough()
{
    if (!m_mode.isLive()) {
        m_actions.clickThrough->setChecked(false);
        return;
    }
    m_router->finish();
    m_mode.setClickThrough(!m_mode.isClickThrough());
    matchWindows();
}

// Choosing a tool means drawing with it: the pointer comes back from the windows below.
void Controller::takePenBack()
{
    if (!m_mode.isClickThrough())
        return;
    m_mode.setClickThrough(false);
    matchWindows();
}
