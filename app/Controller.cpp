// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controller.h"

#include "Commands.h"
#include "DrawingMode.h"
#include "DrawingWindow.h"
#include "TrayDispatch.h"
#include "TraylessNotice.h"
#include "capture/ScreenCapture.h"
#include "common/Desktop.h"
#include "platform/Platform.h"
#include "platform/TaskBarHint.h"
#include "platform/WindowPlace.h"
#include "region/RegionCapture.h"
#include "saving/SaveFilter.h"
#include "surface/Canvas.h"
#include "surface/FadingInk.h"
#include "surface/LaserOverlay.h"
#include "surface/PenMarker.h"
#include "surface/ToolRouter.h"
#include "toolwindow/ToolStrip.h"
#include "toolwindow/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <cstdio>

Controller::Controller(const Platform &platform, std::unique_ptr<ScreenCapture> capture,
    std::unique_ptr<RegionCapture> region, QObject *parent)
    : QObject(parent), m_platform(platform), m_region(std::move(region)),
      m_saver(SaveDialog(tr("保存的文件名"), SaveFilter::toNameFilters(SaveFilter::stored)),
          PictureSaver::Encoding::Png)
{
    createDrawingWindow();
    const DrawingModeWindows windows { *m_drawingWindow, *m_toolWindow, *m_toolStrip, m_actions,
        *m_router };
    m_mode = std::make_unique<DrawingMode>(m_platform, windows, std::move(capture), m_trace);
    m_commands
        = std::make_unique<Commands>(m_platform, *m_mode, windows, m_pen, *m_region, m_saver);
    connectCommands();
    connectDesktopNotices();
    installTrayIcon();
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
        if (m_mode->state().isOn())
            m_mode->trayToggle();
    });
}

Controller::~Controller() = default;

void Controller::followScreens()
{
    // Drawn items stay where they are on the desktop; the window covers it as it is now, and
    // the next freeze takes the new desktop's picture.
    m_drawingWindow->coverScreen();
    placeToolWindow();
}

void Controller::placeToolWindow()
{
    m_toolWindow->placeAwayFrom(QCursor::pos());
}

void Controller::createDrawingWindow()
{
    m_drawingWindow = std::make_unique<DrawingWindow>();
    // No second window can be put just above it there: it shows the live desktop itself.
    if (m_platform.liveDesktop() != Platform::LiveDesktop::BelowOwnWindow)
        m_drawingWindow->blendItself();
    m_drawingWindow->drawingSurface().usePenSettings(m_pen);
    m_router = std::make_unique<ToolRouter>(
        m_drawingWindow->drawingSurface(), m_pen, m_drawingWindow->penMarker());
    connect(&m_router->laserOverlay(), &LaserOverlay::trailsChanged, m_drawingWindow.get(),
        &DrawingWindow::reshapeSoon);
    m_fadingInk = new FadingInk(m_drawingWindow->drawingSurface(), this);
    createTrayMenu();
    // The drawing window's creation sequence.
    m_drawingWindow->coverScreen();
    createToolWindow();
    createCommandActions();
    createToolStrip();
}

void Controller::createToolWindow()
{
    m_toolWindow = new ToolWindow(m_pen, m_drawingWindow.get());
    // A desktop that places every window puts none at 10, 10: there the palette lies inside
    // the drawing window at that place instead, without a frame of its own.
    if (!m_platform.placesWindows()) {
        m_toolWindow->setWindowFlags(Qt::Widget);
        // Inside the drawing window, over the picture: a background of its own keeps it legible.
        m_toolWindow->setAutoFillBackground(true);
    } else
        keepOutOfTaskBar(*m_toolWindow);
    placeToolWindow();
}

void Controller::createTrayMenu()
{
    m_trayMenu = new QMenu(m_drawingWindow.get());
    m_trayMenu->setObjectName(QStringLiteral("菜单"));
    // A panel that draws this menu itself (a StatusNotifierItem host) asks over the session bus
    // and closes its menu once answered: the item acts after the answer, and the picture it
    // takes waits until the menu is off the screen.
    const auto afterMenu = [this](std::function<void()> act) {
        return [this, act] {
            m_mode->noteClosingMenus();
            QTimer::singleShot(0, this, act);
        };
    };
    m_trayMenu->addAction(tr("显示窗体"), this, afterMenu([this] { trayToggle(); }));
    m_trayMenu->addAction(tr("屏幕截图"), this,
        afterMenu([this] { run([this] { m_commands->captureRegionFor(*m_drawingWindow); }); }));
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(tr("退出"), this, &Controller::exitProgram);
}

void Controller::createCommandActions()
{
    m_actions = CommandActions::create(m_drawingWindow.get());
    m_actions.addTo(*m_drawingWindow);
    m_actions.addKeyboardTourTo(*m_drawingWindow);
    for (QWidget *window : m_drawingWindow->liveWindows()) {
        m_actions.addTo(*window);
        m_actions.addKeyboardTourTo(*window);
    }
    m_actions.addTo(*m_toolWindow);
    connect(m_toolWindow, &ToolWindow::themeChanged, this,
        [this] { m_actions.drawIcons(m_toolWindow->palette()); });
    const Document &document = m_drawingWindow->drawingSurface().document();
    m_actions.showHistory(document);
    connect(&document, &Document::historyChanged, this,
        [this, &document] { m_actions.showHistory(document); });
    m_surfaceMenu = new QMenu(m_drawingWindow.get());
    m_surfaceMenu->setObjectName(QStringLiteral("画板菜单"));
    m_actions.fillMenu(*m_surfaceMenu);
}

void Controller::createToolStrip()
{
    m_toolStrip = new ToolStrip(m_actions.tools
            + QList<QAction *> { m_actions.live, m_actions.clickThrough, m_actions.spotlight,
                m_actions.fading },
        m_drawingWindow.get());
    if (!m_platform.placesWindows()) {
        m_toolStrip->setWindowFlags(Qt::Widget);
        m_toolStrip->setAutoFillBackground(true);
    } else
        keepOutOfTaskBar(*m_toolStrip);
    m_actions.addTo(*m_toolStrip);
    // Below the tool window where the window manager really put it: one may keep it from where
    // it asked to be (below a panel at the top) without telling.
    connectKeyboardTour();
    connect(m_toolWindow, &ToolWindow::placed, this, [this] {
        QRect frame = m_toolWindow->frameGeometry();
        if (m_toolWindow->isWindow() && m_toolWindow->isVisible())
            frame.translate(
                windowPlaceOnScreen(*m_toolWindow) - m_toolWindow->geometry().topLeft());
        m_toolStrip->placeBeside(frame);
    });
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
        notifyNoTray(m_desktopNotices);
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
    m_mode->trayToggle();
}

void Controller::request(CommandLine::Request request)
{
    const bool on = m_mode->state().isOnOrSwitching();
    switch (request) {
    case CommandLine::Request::Toggle:
        trayToggle();
        break;
    case CommandLine::Request::On:
        if (!on)
            trayToggle();
        break;
    case CommandLine::Request::Off:
        if (on)
            trayToggle();
        break;
    case CommandLine::Request::Quit:
        exitProgram();
        break;
    }
}

void Controller::sayAboutProgram(const QString &message)
{
    std::fprintf(stderr, "Tavrin: %s\n", qPrintable(message));
#ifdef Q_OS_WIN
    if (m_trayIcon->isVisible())
        m_trayIcon->showMessage(QStringLiteral("Tavrin"), message);
#endif
}

void Controller::exitProgram()
{
    // Nested loops (a dialog, the save's wait) end too, and the windows go when the loop returns.
    m_mode->quit();
    m_trayIcon->hide();
    QCoreApplication::exit(0);
}
