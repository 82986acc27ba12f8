// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingMode.h"

#include "CommandActions.h"
#include "DrawingWindow.h"
#include "FreezeTrace.h"
#include "capture/ScreenCapture.h"
#include "common/Desktop.h"
#include "common/FreeMemory.h"
#include "platform/Platform.h"
#include "surface/Canvas.h"
#include "surface/PenMarker.h"
#include "surface/PictureCommands.h"
#include "surface/ToolRouter.h"
#include "toolwindow/ToolStrip.h"
#include "toolwindow/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace {

// Never iconified by a minimise elsewhere: drawing mode shows its windows normal.
void showUnminimised(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
}

std::vector<unsigned long> ownWindows()
{
    std::vector<unsigned long> windows;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->testAttribute(Qt::WA_WState_Created))
            windows.push_back(window->winId());
    }
    return windows;
}

} // namespace

DrawingMode::DrawingMode(const Platform &platform, DrawingModeWindows windows,
    std::unique_ptr<ScreenCapture> capture, FreezeTrace &trace, QObject *parent)
    : QObject(parent), m_platform(platform), m_windows(windows), m_capture(std::move(capture)),
      m_vanishing(platform), m_pictures(*m_capture, platform), m_trace(trace),
      m_releaseTimer(new QTimer(this)), m_warmTimer(new QTimer(this)),
      m_held(windows.drawing, trace,
          [this](const ScreenPicture &picture) { setFrozenPicture(picture); })
{
    m_releaseTimer->setSingleShot(true);
    m_releaseTimer->setInterval(releaseDelayMs);
    connect(m_releaseTimer, &QTimer::timeout, this, &DrawingMode::releaseMemory);
    m_warmTimer->setInterval(keepWarmMs);
    connect(m_warmTimer, &QTimer::timeout, this, &DrawingMode::keepFreezeReady);
    m_capture->setWaitNotice([this](bool waiting) { waitForPicture(waiting); });
    if (m_trace.enabled())
        m_capture->setStageReporter([this](const char *stage) { m_trace.mark(stage); });
    connect(&m_pictures, &SettledCapture::taken, this, &DrawingMode::pictureTaken);
    // A held picture comes at once, and the window system is then busy copying the screen.
    m_pictures.setBeforeHeldGrab([this] { m_keyboardReturn.remember(ownWindows()); });
    connect(&m_platform, &Platform::compositorChanged, this, &DrawingMode::compositorChanged);
    m_windows.tool.setSwitchCaption(m_mode.switchCaption());
    // Where the desktop shows nothing through a window, live mode would be a black screen.
    m_windows.actions.live->setEnabled(m_platform.liveDesktop() != Platform::LiveDesktop::None);
    m_windows.actions.clickThrough->setEnabled(false);
}

DrawingMode::~DrawingMode() = default;

void DrawingMode::trayToggle()
{
    m_trace.mark("toggle");
    // A toggle while the picture is still being taken takes the switch-on back.
    if (m_mode.isOnOrSwitching())
        switchOff();
    else
        switchOn();
}

void DrawingMode::switchOn()
{
    const bool waiting = m_mode.isSwitching() && busy();
    emit switchingOn();
    m_mode.beginSwitching();
    matchWindows();
    // A picture still being taken for an earlier switch-on serves this one.
    if (waiting)
        return;
    m_releaseTimer->stop();
    m_warmTimer->stop();
    m_trace.mark("handler");
    // The window is hidden: letting the old picture go first lets the grab reuse its memory.
    m_windows.drawing.drawingSurface().setBackgroundPicture(QImage());
    // A picture the window system keeps shows before the program paints: only where nothing of
    // the program's is to be painted over it.
    const bool held = m_windows.drawing.drawingSurface().document().showsPictureAlone();
    takePicture(
        m_vanishing.recent(), [this](const ScreenPicture &picture) { froze(picture); }, held);
}

void DrawingMode::froze(const ScreenPicture &picture)
{
    m_trace.mark("grabbed");
    m_mode.setWaitingForPicture(false);
    // Switched off while the picture was taken (the tray, a second start, Esc): the user wants
    // no picture, and no word about the lack of one.
    if (!m_mode.isSwitching()) {
        matchWindows();
        return;
    }
    // Read before the drawing window shows and takes the keyboard (a held picture: before it).
    if (!picture.isHeld())
        m_keyboardReturn.remember(ownWindows());
    m_mode.switchOn();
    // Kept by the window system, the picture shows as the window maps; its pixels come after.
    if (picture.isHeld())
        m_held.begin(picture,
            m_mode.toolWindowsShown() ? QList<QWidget *> { &m_windows.tool, &m_windows.strip }
                                      : QList<QWidget *> {});
    else
        setFrozenPicture(picture);
    matchWindows();
    if (picture.isHeld())
        picture.heldScreen()->resume();
    m_trace.mark("windows-asked");
}

void DrawingMode::setFrozenPicture(const ScreenPicture &picture)
{
    // An empty picture is set too: the surface then shows its background colour.
    m_windows.drawing.drawingSurface().setBackgroundPicture(picture.image());
    tellCaptureFailure(picture);
}

void DrawingMode::tellCaptureFailure(const ScreenPicture &picture)
{
    if (!picture.isEmpty() || m_toldCaptureFailure)
        return;
    // Said once a run, without holding up drawing mode: the white page needs no more words.
    m_toldCaptureFailure = true;
    const QString message = tr("无法截取屏幕，画板以白纸打开。\n(%1)").arg(picture.whyEmpty());
    std::fprintf(stderr, "Tavrin: %s\n", qPrintable(QString(message).replace('\n', ' ')));
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tavrin"), message,
        QMessageBox::Ok, &m_windows.drawing);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    QTimer::singleShot(0, box, &QWidget::show);
}

void DrawingMode::switchOff()
{
    m_mode.switchOff();
    // A picture still being waited for is not wanted any more.
    m_pictures.cancel();
    matchWindows();
}

void DrawingMode::toolWindowSwitch()
{
    if (m_mode.offBy() == DrawingModeState::OffBy::ToolWindow && !m_mode.isOnOrSwitching()) {
        // Shown again as it was left, without a new picture.
        m_mode.switchOn();
        matchWindows();
        return;
    }
    m_mode.switchOff(DrawingModeState::OffBy::ToolWindow);
    m_pictures.cancel();
    // Hidden, the drawing window has put what was under way on the picture: the wipe takes it.
    matchWindows();
    clearPicture(m_windows.drawing.drawingSurface());
}

void DrawingMode::quit()
{
    m_mode.quit();
    m_pictures.cancel();
}

void DrawingMode::openDialog(DrawingModeState::Dialog dialog)
{
    m_mode.openDialog(dialog);
    matchWindows();
}

// Drawing mode may have been switched off or on while the dialog was open (the tray, a second
// start): the windows show what the state says now.
void DrawingMode::closeDialog(DrawingModeState::Dialog dialog)
{
    m_mode.closeDialog(dialog);
    if (!m_mode.isQuitting())
        matchWindows();
}

void DrawingMode::noteClosingMenus()
{
    m_vanishing.addClosingMenus(ownWindows());
}

void DrawingMode::setSpotlit(bool on)
{
    m_mode.setSpotlit(on);
    matchWindows();
}

void DrawingMode::setMagnifying(bool on)
{
    m_mode.setMagnifying(on);
    matchWindows();
}

void DrawingMode::matchWindows()
{
    const DrawingModeState was = std::exchange(m_shown, m_mode);
    // Whatever changes next works on the picture's pixels.
    if (was.isOn())
        m_held.complete();
    DrawingWindow &drawing = m_windows.drawing;
    m_windows.tool.setSwitchCaption(m_mode.switchCaption());
    drawing.showWaitingNotice(m_mode.waitingNoticeShown());
    if (m_mode.drawingWindowShown() && !drawing.isVisible())
        showDrawingWindow();
    if (m_mode.isOn() && !was.isOn()) {
        // Placed as drawing mode comes on, not each time it shows again after a picture.
        m_windows.tool.placeAwayFrom(QCursor::pos());
        drawing.activateWindow();
        drawing.showFirstUseHint(m_windows.actions.live->isEnabled(), m_windows.tool.isWindow());
    }
    const bool toolsShown = m_windows.tool.isVisible() || m_windows.strip.isVisible();
    if (m_mode.toolWindowsShown() && !m_windows.tool.isVisible())
        showToolWindows();
    if (!m_mode.toolWindowsShown() && toolsShown)
        hideToolWindows();
    if (!m_mode.drawingWindowShown() && drawing.isVisible()) {
        // Whatever is under way is kept: a text being typed is put on the picture.
        m_windows.router.finish();
        drawing.hide();
        if (!m_mode.isOnOrSwitching())
            m_keyboardReturn.giveBack();
    }
    if (m_mode.isLive() != was.isLive() || m_mode.isClickThrough() != was.isClickThrough())
        matchLive(was);
    matchCommands(was);
    if (!m_mode.isOnOrSwitching() && was.isOnOrSwitching())
        releaseMemorySoon();
}

void DrawingMode::matchCommands(const DrawingModeState &was)
{
    CommandActions &actions = m_windows.actions;
    actions.live->setChecked(m_mode.isLive());
    // Input can go through the palette that lies inside the window only where the window
    // system lets it.
    actions.clickThrough->setEnabled(m_mode.isLive() && m_platform.letsInputThrough());
    actions.clickThrough->setChecked(m_mode.isClickThrough());
    // The magnifier enlarges a picture; the live desktop is none.
    actions.zoom->setEnabled(!m_mode.isLive());
    actions.zoom->setChecked(m_mode.isMagnifying());
    if (was.isMagnifying() && !m_mode.isMagnifying())
        m_windows.drawing.drawingSurface().zoomSmoothly(1, QPointF());
    actions.spotlight->setChecked(m_mode.isSpotlit());
    if (was.isSpotlit() != m_mode.isSpotlit())
        m_windows.drawing.showSpotlight(m_mode.isSpotlit());
}

void DrawingMode::showDrawingWindow()
{
    DrawingWindow &drawing = m_windows.drawing;
    // A desktop that places every window is asked to show this one full-screen, unless it would
    // then draw nothing below its see-through live ink.
    if (m_platform.placesWindows())
        showUnminimised(drawing);
    else if (m_mode.isLive()
        && m_platform.liveDesktop() == Platform::LiveDesktop::ThroughItselfNotFullScreen)
        drawing.showAsCover();
    else
        drawing.showAsFullScreen();
}

void DrawingMode::showToolWindows()
{
    showUnminimised(m_windows.tool);
    m_windows.tool.raise();
    m_windows.strip.placeBeside(m_windows.tool.frameGeometry());
    showUnminimised(m_windows.strip);
    m_windows.strip.raise();
    // Beside the pointer from the start, not where it was left: the pointer need not move.
    m_windows.drawing.showPenMarkerAt(QCursor::pos());
}

void DrawingMode::hideToolWindows()
{
    m_windows.tool.hide();
    m_windows.strip.hide();
    m_windows.drawing.penMarker().hide();
}

// A capture that keeps the user waiting shows drawing mode's white page at once, with a word on
// it; the picture comes under it when it arrives. Gone again when the capture asks for that.
void DrawingMode::waitForPicture(bool waiting)
{
    if (waiting && m_mode.isSwitching())
        m_windows.drawing.drawingSurface().setBackgroundPicture(QImage());
    m_mode.setWaitingForPicture(waiting);
    if (waiting)
        m_waitingInput.hold();
    else
        m_waitingInput.release();
    matchWindows();
}

void DrawingMode::takePicture(const QList<VanishingWindows::Window> &vanishing,
    std::function<void(const ScreenPicture &)> then, bool held)
{
    m_then = std::move(then);
    m_pictures.take(vanishing, held);
}

void DrawingMode::pictureTaken(const ScreenPicture &picture)
{
    // Input held for a waiting notice is let go, also when the wait gave up.
    m_waitingInput.release();
    auto then = std::exchange(m_then, nullptr);
    // Ending, the program asks nothing more and shows nothing more with it.
    if (then && !m_mode.isQuitting())
        then(picture);
}

bool DrawingMode::takeDesktop(std::function<void(const ScreenPicture &)> then)
{
    if (busy())
        return false;
    m_held.complete();
    takePicture(m_vanishing.recent(), std::move(then));
    return true;
}

// Off for a while: what only live mode used goes back to the system. Where the window system keeps
// the picture, so do the drawing window's back buffer and the grab's buffers: the next switch-on
// shows the picture from the window system's copy (a screen of pixels at the X server) before its
// pixels are read, and buffers made afresh then cost nothing before it shows. Elsewhere they stay
// (two screens of pixels): made afresh, they would cost the next switch-on a tenth of a second or
// more, and a freeze after an hour's rest must be as quick as one after a second.
void DrawingMode::releaseMemory()
{
    if (m_mode.isOnOrSwitching())
        return;
    m_windows.drawing.releaseLiveBuffers();
    // A switch-on from the tool window's switch shows the old picture again; any other takes a
    // new one.
    if (m_capture->holdsPictures() && m_mode.offBy() != DrawingModeState::OffBy::ToolWindow) {
        m_windows.drawing.drawingSurface().setBackgroundPicture(QImage());
        m_windows.drawing.releaseOwnBuffer();
        m_capture->releaseMemory();
    }
    giveBackFreeMemory();
}

void DrawingMode::releaseMemorySoon()
{
    m_releaseTimer->start();
    m_warmTimer->start();
}

// While off, the memory the next freeze writes and reads is kept quick to reach: a read of each of
// its pages, a fraction of a millisecond every few seconds.
void DrawingMode::keepFreezeReady()
{
    if (m_mode.isOnOrSwitching()) {
        m_warmTimer->stop();
        return;
    }
    m_capture->keepWarm();
    m_windows.drawing.keepWarm();
}
