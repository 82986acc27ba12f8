#include "Controller.h"

#include "DrawingWindow.h"
#include "TaskBarHint.h"
#include "TrayDispatch.h"
#include "TraylessNotice.h"
#include "capture/SettledGrab.h"
#include "capture/VanishingWindows.h"
#include "common/Desktop.h"
#include "common/DialogLoop.h"
#include "saving/SaveFilter.h"
#include "surface/Canvas.h"
#include "surface/LaserOverlay.h"
#include "surface/PenMarker.h"
#include "surface/PictureCommands.h"
#include "surface/ToolRouter.h"
#include "toolwindow/ToolStrip.h"
#include "toolwindow/ToolWindow.h"

#include "common/FreeMemory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Never iconified by a minimise elsewhere: drawing mode shows its windows normal.
void showUnminimised(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
}

} // namespace

Controller::Controller(
    ScreenCapture capture, std::unique_ptr<RegionCapture> region, QObject *parent)
    : QObject(parent), m_session(currentSession()), m_capture(std::move(capture)),
      m_region(std::move(region)), m_saver(SaveDialog(QStringLiteral("保存的文件名"),
                                               SaveFilter::toNameFilters(SaveFilter::stored)),
                                       PictureSaver::Encoding::Png)
{
    createDrawingWindow();
    m_releaseTimer = new QTimer(this);
    m_releaseTimer->setSingleShot(true);
    m_releaseTimer->setInterval(releaseDelayMs);
    connect(m_releaseTimer, &QTimer::timeout, this, &Controller::releaseMemory);
    m_warmTimer = new QTimer(this);
    m_warmTimer->setInterval(keepWarmMs);
    connect(m_warmTimer, &QTimer::timeout, this, &Controller::keepFreezeReady);
    m_capture.setWaitNotice([this](bool waiting) { waitForPicture(waiting); });
    if (m_trace.enabled())
        m_capture.setStageReporter([this](const char *stage) { m_trace.mark(stage); });
    connect(&m_screens, &ScreenWatch::changed, this, &Controller::followScreens);
    m_trace.watch(*m_drawingWindow, "drawing");
    m_trace.watch(m_drawingWindow->drawingSurface(), "drawing");
    m_trace.watch(*m_toolWindow, "tool");
    // Minimised by the window manager, the drawing window is out of sight: drawing mode is off
    // then, so that one tray click brings it back. The tool windows do not count: a window
    // manager may hide them while another program is active (KWin), as palettes are.
    m_minimiseWatch.watch(*m_drawingWindow);
    connect(&m_minimiseWatch, &MinimiseWatch::minimised, this, [this] {
        m_trace.mark("minimised");
        if (m_mode.isOn())
            trayToggle();
    });
}

void Controller::followScreens()
{
    // Drawn items stay where they are on the desktop; the window covers it as it is now, and
    // the next freeze takes the new desktop's picture.
    m_drawingWindow->coverScreen();
    placeToolWindow();
}

// The tool window opens in the top-left corner of the main monitor.
void Controller::placeToolWindow()
{
    const QPoint corner = primaryScreenGeometry().topLeft() + QPoint(10, 10);
    m_toolWindow->move(m_toolWindow->isWindow() ? corner : corner - desktopGeometry().topLeft());
}

std::vector<unsigned long> Controller::ownWindows() const
{
    std::vector<unsigned long> windows;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->testAttribute(Qt::WA_WState_Created))
            windows.push_back(window->winId());
    }
    return windows;
}

Controller::~Controller() = default;

void Controller::createDrawingWindow()
{
    m_drawingWindow = std::make_unique<DrawingWindow>();
    // No second window can be put just above it there: it shows the live desktop itself.
    if (m_session == Session::Wayland)
        m_drawingWindow->blendItself();
    m_drawingWindow->drawingSurface().usePenSettings(m_pen);
    m_router = std::make_unique<ToolRouter>(
        m_drawingWindow->drawingSurface(), m_pen, m_drawingWindow->penMarker());
    connect(&m_router->laserOverlay(), &LaserOverlay::trailsChanged, m_drawingWindow.get(),
        &DrawingWindow::reshapeSoon);
    createTrayMenu();
    // The drawing window's creation sequence.
    m_drawingWindow->coverScreen();
    createToolWindow();
    createCommandActions();
    createToolStrip();
    installTrayIcon();
}

void Controller::createToolWindow()
{
    m_toolWindow = new ToolWindow(m_pen, m_drawingWindow.get());
    // Wayland lets no client place a window at 10, 10: there the palette lies inside the
    // drawing window at that place instead, without a frame of its own.
    if (m_session == Session::Wayland) {
        m_toolWindow->setWindowFlags(Qt::Widget);
        // Inside the drawing window, over the picture: a background of its own keeps it legible.
        m_toolWindow->setAutoFillBackground(true);
    } else
        keepOutOfTaskBar(*m_toolWindow);
    placeToolWindow();
    m_toolWindow->setSwitchCaption(ModeSwitch::captionAtStart);
    connect(m_toolWindow, &ToolWindow::switchClicked, this, &Controller::toolWindowSwitch);
    connect(m_toolWindow, &ToolWindow::closeRequested, this, &Controller::toolWindowSwitch);
    connect(m_toolWindow, &ToolWindow::dialogShown, this, [this](bool shown) {
        if (shown)
            openDialog(DrawingModeState::Dialog::Other);
        else
            closeDialog(DrawingModeState::Dialog::Other);
    });
    connect(m_toolWindow, &ToolWindow::clearClicked, this, &Controller::clearDrawing);
    connect(m_toolWindow, &ToolWindow::invertClicked, this, &Controller::invertDrawing);
    connect(m_toolWindow, &ToolWindow::saveClicked, this, &Controller::savePicture);
    connect(m_toolWindow, &ToolWindow::screenshotLabelPressed, this,
        [this] { captureRegionFor(*m_toolWindow); });
}

void Controller::createTrayMenu()
{
    m_trayMenu = new QMenu(m_drawingWindow.get());
    m_trayMenu->setObjectName(QStringLiteral("菜单"));
    // A panel that draws this menu itself (a StatusNotifierItem host) asks over the session bus
    // and closes its menu once answered: the item acts after the answer, and the picture it
    // takes waits until the menu is off the screen.
    const auto afterMenu = [this](void (Controller::*act)()) {
        return [this, act] {
            m_vanishing.addClosingMenus(ownWindows());
            QTimer::singleShot(0, this, act);
        };
    };
    m_trayMenu->addAction(QStringLiteral("显示窗体"), this, afterMenu(&Controller::trayToggle));
    m_trayMenu->addAction(
        QStringLiteral("屏幕截图"), this, afterMenu(&Controller::captureScreenRegion));
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("退出"), this, &Controller::exitProgram);
}

void Controller::captureScreenRegion()
{
    captureRegionFor(*m_drawingWindow);
}

void Controller::createCommandActions()
{
    m_actions = CommandActions::create(m_drawingWindow.get());
    m_actions.addTo(*m_drawingWindow);
    for (QWidget *window : m_drawingWindow->liveWindows())
        m_actions.addTo(*window);
    m_actions.addTo(*m_toolWindow);
    const Document &document = m_drawingWindow->drawingSurface().document();
    m_actions.showHistory(document);
    connect(&document, &Document::historyChanged, this,
        [this, &document] { m_actions.showHistory(document); });
    connect(m_actions.undo, &QAction::triggered, this, &Controller::undo);
    connect(m_actions.redo, &QAction::triggered, this, &Controller::redo);
    connect(m_actions.copy, &QAction::triggered, this, &Controller::copyPicture);
    connect(m_actions.save, &QAction::triggered, this, &Controller::savePicture);
    connect(m_actions.whitePage, &QAction::triggered, this, [this] { togglePage(Qt::white); });
    connect(m_actions.blackPage, &QAction::triggered, this, [this] { togglePage(Qt::black); });
    for (int i = 0; i < m_actions.colours.size(); ++i)
        connect(m_actions.colours[i], &QAction::triggered, this, [this, i] { choosePenColour(i); });
    connect(m_actions.wider, &QAction::triggered, this, [this] { changePenWidth(1); });
    connect(m_actions.thinner, &QAction::triggered, this, [this] { changePenWidth(-1); });
    connect(m_actions.zoom, &QAction::triggered, this, &Controller::toggleZoomMode);
    connect(m_actions.switchOff, &QAction::triggered, this, &Controller::escape);
    connect(m_actions.live, &QAction::triggered, this, &Controller::toggleLive);
    // Where the desktop shows nothing through a window, live mode would be a black screen.
    m_actions.live->setEnabled(
        m_session != Session::Wayland || waylandSeeThrough() != WaylandSeeThrough::None);
    connect(m_actions.clickThrough, &QAction::triggered, this, &Controller::toggleClickThrough);

    Canvas &surface = m_drawingWindow->drawingSurface();
    m_surfaceMenu = new QMenu(m_drawingWindow.get());
    m_surfaceMenu->setObjectName(QStringLiteral("画板菜单"));
    m_actions.fillMenu(*m_surfaceMenu);
    connect(&surface, &Canvas::menuRequested, this, [this](const QPoint &at) {
        m_router->finish();
        m_surfaceMenu->popup(at);
    });
    connect(&surface, &Canvas::wheelTurned, this, &Controller::turnWheel);
}

void Controller::createToolStrip()
{
    const auto &tools = toolCatalogue();
    for (int i = 0; i < m_actions.tools.size(); ++i) {
        const ToolKind kind = tools.at(size_t(i)).kind;
        connect(m_actions.tools[i], &QAction::triggered, this, [this, kind] {
            m_router->setTool(kind);
            takePenBack();
        });
    }
    connect(&m_pen, &PenSettings::toolChanged, this,
        [this](ToolKind kind) { m_actions.showTool(int(kind)); });
    m_toolStrip = new ToolStrip(
        m_actions.tools + QList<QAction *> { m_actions.live, m_actions.clickThrough },
        m_drawingWindow.get());
    if (m_session == Session::Wayland) {
        m_toolStrip->setWindowFlags(Qt::Widget);
        m_toolStrip->setAutoFillBackground(true);
    } else
        keepOutOfTaskBar(*m_toolStrip);
    m_actions.addTo(*m_toolStrip);
    connect(m_toolWindow, &ToolWindow::placed, this,
        [this] { m_toolStrip->placeBelow(m_toolWindow->frameGeometry()); });
}

void Controller::showToolWindows()
{
    showUnminimised(*m_toolWindow);
    m_toolWindow->raise();
    m_toolStrip->placeBelow(m_toolWindow->frameGeometry());
    showUnminimised(*m_toolStrip);
    m_toolStrip->raise();
    // Beside the pointer from the start, not where it was left: the pointer need not move.
    m_drawingWindow->showPenMarkerAt(QCursor::pos());
}

void Controller::hideToolWindows()
{
    m_toolWindow->hide();
    m_toolStrip->hide();
    m_drawingWindow->penMarker().hide();
}

void Controller::matchWindows()
{
    const DrawingModeState was = std::exchange(m_shown, m_mode);
    m_drawingWindow->showWaitingNotice(m_mode.waitingNoticeShown());
    if (m_mode.drawingWindowShown() && !m_drawingWindow->isVisible())
        showDrawingWindow();
    if (m_mode.isOn() && !was.isOn()) {
        m_drawingWindow->activateWindow();
        m_drawingWindow->showFirstUseHint(m_actions.live->isEnabled());
    }
    const bool toolsShown = m_toolWindow->isVisible() || m_toolStrip->isVisible();
    if (m_mode.toolWindowsShown() && !m_toolWindow->isVisible())
        showToolWindows();
    if (!m_mode.toolWindowsShown() && toolsShown)
        hideToolWindows();
    if (!m_mode.drawingWindowShown() && m_drawingWindow->isVisible()) {
        // Whatever is under way is kept: a text being typed is put on the picture.
        m_router->finish();
        m_drawingWindow->hide();
        if (!m_mode.isOnOrSwitching())
            m_keyboardReturn.giveBack();
    }
    if (m_mode.isLive() != was.isLive() || m_mode.isClickThrough() != was.isClickThrough())
        matchLive(was);
    if (!m_mode.isOnOrSwitching() && was.isOnOrSwitching())
        releaseMemorySoon();
}

void Controller::showDrawingWindow()
{
    // Wayland lets no client place a window over the whole screen: it asks for it, unless the
    // desktop would then draw nothing below its see-through live ink.
    if (m_session == Session::Wayland && m_mode.isLive()
        && waylandSeeThrough() == WaylandSeeThrough::Cover)
        m_drawingWindow->showAsCover();
    else if (m_session == Session::Wayland)
        m_drawingWindow->showAsFullScreen();
    else
        showUnminimised(*m_drawingWindow);
}

void Controller::installTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_trayIcon->setToolTip(QStringLiteral("Tavrin"));
    // Queued: a panel that asks over the session bus gets its answer at once, not after the
    // freeze (which may wait for the desktop's portal).
    connect(
        m_trayIcon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            dispatchTrayEvent(TrayDispatch::codeFor(reason));
        },
        Qt::QueuedConnection);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        std::fputs("Tavrin: this desktop has no notification area (system tray) to show its icon "
                   "in; the icon appears as soon as one starts. Meanwhile, starting tavrin again "
                   "(bind it to a key) switches drawing mode.\n",
            stderr);
        notifyNoTray();
    }
    // The icon's own menu, so that panels which draw tray menus themselves (StatusNotifierItem
    // hosts) offer it too. It opens with no item chosen, as a menu opened by the mouse should.
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayMenu, &QMenu::aboutToShow, m_trayMenu,
        [this] { m_trayMenu->setActiveAction(nullptr); });
    // Shown even without a tray: the icon embeds itself when a tray appears later.
    m_trayIcon->show();
}

void Controller::dispatchTrayEvent(int code)
{
    switch (TrayDispatch::actionFor(code)) {
    case TrayDispatch::Action::ToggleDrawingMode:
        trayToggle();
        break;
    case TrayDispatch::Action::PopUpMenu:
        // The menu is the icon's own: the toolkit, or a panel that draws it itself, shows it.
        break;
    case TrayDispatch::Action::Nothing:
        break;
    }
}

void Controller::trayToggle()
{
    m_trace.mark("toggle");
    // A toggle while the picture is still being taken takes the switch-on back.
    apply(ModeSwitch::trayToggle(m_mode.isOnOrSwitching()));
}

void Controller::switchOn()
{
    apply(ModeSwitch::switchOn());
}

void Controller::switchOff()
{
    apply(ModeSwitch::switchOff());
}

void Controller::toolWindowSwitch()
{
    apply(ModeSwitch::toolWindowSwitch(m_toolWindow->switchCaption()));
}

void Controller::apply(const std::vector<ModeStep> &steps)
{
    for (const ModeStep step : steps) {
        switch (step) {
        case ModeStep::CaptionOn:
        case ModeStep::CaptionOffFromTray:
        case ModeStep::CaptionOffFromToolWindow:
            m_toolWindow->setSwitchCaption(ModeSwitch::captionFor(step));
            break;
        case ModeStep::FreezeScreen:
            if (!beginSwitchingOn())
                return;
            break;
        case ModeStep::ShowDrawingWindow:
            m_mode.switchOn();
            break;
        case ModeStep::HideDrawingWindow:
            m_mode.switchOff();
            // A picture still being waited for is not wanted any more.
            if (m_capturing)
                m_capture.cancel();
            break;
        case ModeStep::ShowToolWindow:
        case ModeStep::HideToolWindow:
            // They follow drawing mode's state.
            break;
        case ModeStep::ClearDrawing:
            m_router->finish();
            clearPicture(m_drawingWindow->drawingSurface());
            break;
        }
        matchWindows();
    }
}

// Takes the picture that drawing mode freezes; false when this switch-on goes no further here.
bool Controller::beginSwitchingOn()
{
    m_mode.beginSwitching();
    if (m_capturing) {
        // A picture still being taken for an earlier switch-on serves this one: that switch-on
        // goes on once it has it.
        matchWindows();
        return false;
    }
    m_releaseTimer->stop();
    m_warmTimer->stop();
    m_trace.mark("handler");
    freezeScreen();
    m_trace.mark("grabbed");
    // Read before the drawing window shows and takes the keyboard.
    m_keyboardReturn.remember(ownWindows());
    m_mode.setWaitingForPicture(false);
    // Switched off while the picture was taken (the tray, a second start, Esc).
    return m_mode.isSwitching();
}

void Controller::freezeScreen()
{
    Canvas &surface = m_drawingWindow->drawingSurface();
    // The window is hidden: letting the old picture go first lets the grab reuse its memory.
    surface.setBackgroundPicture(QImage());
    // An empty picture is set too: the surface then shows its background colour.
    const ScreenPicture picture = capturePicture(m_vanishing.recent());
    surface.setBackgroundPicture(picture.image());
    // Switched off meanwhile, the user wants no picture, and no word about the lack of one.
    if (picture.isEmpty() && !m_toldCaptureFailure && m_mode.isSwitching() && !m_exiting) {
        // Said once a run, without holding up drawing mode: the white page needs no more words.
        m_toldCaptureFailure = true;
        const QString message
            = QStringLiteral("无法截取屏幕，画板以白纸打开。\n(%1)").arg(picture.whyEmpty());
        std::fprintf(stderr, "Tavrin: %s\n", qPrintable(QString(message).replace('\n', ' ')));
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tavrin"), message,
            QMessageBox::Ok, m_drawingWindow.get());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        QTimer::singleShot(0, box, &QWidget::show);
    }
}

void Controller::clearDrawing()
{
    m_router->finish();
    clearPicture(m_drawingWindow->drawingSurface());
}

void Controller::invertDrawing()
{
    m_router->finish();
    invertPicture(m_drawingWindow->drawingSurface());
}

void Controller::savePicture()
{
    // What the screen shows, rendered from the drawing itself: no tool window, marker or dialog
    // can get into it, whatever the desktop paints over the screen.
    m_router->finish();
    // The dialog is owned by the drawing window: the tool window is hidden during a save.
    openDialog(DrawingModeState::Dialog::Save);
    const QImage picture = shownPicture();
    const auto failure = m_saver.save(picture, m_drawingWindow.get());
    closeDialog(DrawingModeState::Dialog::Save);
    if (failure && !m_exiting)
        tellUser(*failure);
}

void Controller::openDialog(DrawingModeState::Dialog dialog)
{
    m_mode.openDialog(dialog);
    matchWindows();
}

// Drawing mode may have been switched off or on while the dialog was open (the tray, a second
// start): the windows show what the state says now.
void Controller::closeDialog(DrawingModeState::Dialog dialog)
{
    m_mode.closeDialog(dialog);
    if (!m_exiting)
        matchWindows();
}

void Controller::undo()
{
    // A stroke under way ends first, and is then the step undone.
    m_router->finish();
    m_drawingWindow->drawingSurface().document().undo();
}

void Controller::redo()
{
    m_router->finish();
    m_drawingWindow->drawingSurface().document().redo();
}

void Controller::copyPicture()
{
    // The same picture a save writes, offered as PNG among the clipboard's formats.
    m_router->finish();
    QGuiApplication::clipboard()->setImage(shownPicture());
}

void Controller::togglePage(const QColor &page)
{
    Document &document = m_drawingWindow->drawingSurface().document();
    document.setPage(document.page() == page ? QColor() : page);
}

void Controller::escape()
{
    if (m_zoomMode) {
        toggleZoomMode();
        return;
    }
    // As the tray toggle does: the drawing stays for the next switch-on.
    if (m_mode.isOnOrSwitching())
        trayToggle();
}

void Controller::choosePenColour(int index)
{
    m_pen.setColour(CommandActions::penColours().value(index));
}

void Controller::changePenWidth(int step)
{
    m_pen.changeWidth(step);
}

void Controller::toggleZoomMode()
{
    m_zoomMode = !m_zoomMode;
    m_actions.zoom->setChecked(m_zoomMode);
    if (!m_zoomMode)
        m_drawingWindow->drawingSurface().zoomSmoothly(1, QPointF());
}

void Controller::turnWheel(qreal steps, Qt::KeyboardModifiers modifiers, const QPointF &at)
{
    if (modifiers & Qt::ControlModifier) {
        changePenWidth(steps > 0 ? 1 : -1);
    } else if (m_zoomMode) {
        Canvas &surface = m_drawingWindow->drawingSurface();
        surface.zoomSmoothly(surface.zoomTarget() * std::pow(1.25, steps), at);
    }
}

// A capture that keeps the user waiting shows drawing mode's white page at once, with a word on
// it; the picture comes under it when it arrives. Gone again when the capture asks for that.
void Controller::waitForPicture(bool waiting)
{
    if (waiting && m_mode.isSwitching())
        m_drawingWindow->drawingSurface().setBackgroundPicture(QImage());
    m_mode.setWaitingForPicture(waiting);
    if (waiting)
        m_waitingInput.hold();
    else
        m_waitingInput.release();
    matchWindows();
}

void Controller::captureRegionFor(QWidget &window)
{
    // In drawing mode the screen shows the program's own picture: it is taken from the drawing,
    // exact whatever a compositor is still painting.
    const auto snapshot = [this] {
        if (m_mode.isOn()) {
            m_router->finish();
            return ScreenPicture::fromImage(shownPicture());
        }
        return liveDesktop();
    };
    openDialog(DrawingModeState::Dialog::Other);
    const auto failure = m_region->captureRegion(window.winId(), snapshot);
    closeDialog(DrawingModeState::Dialog::Other);
    if (failure && !m_exiting)
        tellUser(*failure);
}

ScreenPicture Controller::liveDesktop()
{
    return takeSettledPicture([this] { return m_capture.takeSnapshot(); }, m_vanishing.recent());
}

ScreenPicture Controller::capturePicture(const QList<VanishingWindows::Window> &vanishing)
{
    m_capturing = true;
    ScreenPicture picture
        = takeSettledPicture([this] { return m_capture.takeSnapshot(); }, vanishing);
    m_capturing = false;
    m_waitingInput.release();
    return picture;
}

void Controller::exitProgram()
{
    // Nested loops (a dialog, the save's wait) end too, and the windows go when the loop returns.
    m_exiting = true;
    if (m_capturing)
        m_capture.cancel();
    m_trayIcon->hide();
    QCoreApplication::exit(0);
}

void Controller::releaseMemorySoon()
{
    m_releaseTimer->start();
    m_warmTimer->start();
}

// While off, the memory the next freeze writes and reads is kept quick to reach: a read of each of
// its pages, a fraction of a millisecond every few seconds.
void Controller::keepFreezeReady()
{
    if (m_mode.isOnOrSwitching()) {
        m_warmTimer->stop();
        return;
    }
    m_capture.keepWarm();
    m_drawingWindow->keepWarm();
}

// Off for a while: what only live mode used goes back to the system. The grab's buffer and the
// drawing window's back buffer stay (two screens of pixels): made afresh, they would cost the next
// switch-on a tenth of a second or more, and a freeze after an hour's rest must be as quick as one
// after a second.
void Controller::releaseMemory()
{
    if (m_mode.isOnOrSwitching())
        return;
    m_drawingWindow->releaseLiveBuffer();
    giveBackFreeMemory();
}

void Controller::tellUser(const QString &message)
{
    std::fprintf(stderr, "Tavrin: %s\n", qPrintable(QString(message).replace('\n', ' ')));
    // Owned by a visible window so that it stays above the frozen screen.
    QWidget *owner = m_mode.drawingWindowShown() ? m_drawingWindow.get() : nullptr;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Tavrin"), message, QMessageBox::Ok, owner);
    openDialog(DrawingModeState::Dialog::Other);
    waitForAnswer(box);
    closeDialog(DrawingModeState::Dialog::Other);
}
