// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's wiring: every command through its one hook, the notices said through the
// desktop, and the keyboard's way round the tools.
#include "Controller.h"

#include "Commands.h"
#include "DrawingMode.h"
#include "DrawingWindow.h"
#include "ResultNotice.h"
#include "surface/Canvas.h"
#include "surface/FadingInk.h"
#include "surface/ToolRouter.h"
#include "toolwindow/ToolStrip.h"
#include "toolwindow/ToolWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

// What is said while no window of the program shows goes through the desktop, and goes away
// before the screen is frozen.
void Controller::connectDesktopNotices()
{
    connect(m_commands.get(), &Commands::regionDoneWhileOff, this, [this](const QString &path) {
        if (path.isEmpty())
            m_desktopNotices.show(QStringLiteral("Tavrin"), tr("截图已复制到剪贴板"), QString());
        else
            m_desktopNotices.show(QStringLiteral("Tavrin"),
                tr("截图已保存到 %1").arg(QDir::toNativeSeparators(path)),
                QFileInfo(path).absolutePath());
    });
    connect(m_mode.get(), &DrawingMode::switchingOn, &m_desktopNotices, &DesktopNotices::withdraw);
    connect(&m_desktopNotices, &DesktopNotices::openFolderRequested, this,
        [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

// Tab goes round the drawing, the tool window's controls and the strip's buttons, and back.
void Controller::connectKeyboardTour()
{
    const auto backToDrawing = [this] {
        QWidget &surface = m_drawingWindow->drawingSurface();
        surface.window()->activateWindow();
        surface.setFocus(Qt::TabFocusReason);
    };
    // The drawing's keys reach the windows it owns as well: there Tab moves on among their
    // controls.
    const auto tab = [this](bool forward) {
        if (m_toolWindow->isActiveWindow())
            m_toolWindow->moveKeyboard(forward);
        else if (m_toolStrip->isActiveWindow())
            m_toolStrip->moveKeyboard(forward);
        else if (forward)
            m_toolWindow->takeKeyboard(true);
        else
            m_toolStrip->takeKeyboard(false);
    };
    connect(m_actions.keyboardToTools, &QAction::triggered, this, [tab] { tab(true); });
    connect(m_actions.keyboardToStrip, &QAction::triggered, this, [tab] { tab(false); });
    connect(m_toolWindow, &ToolWindow::keyboardLeaves, this, [this, backToDrawing](bool forward) {
        if (forward)
            m_toolStrip->takeKeyboard(true);
        else
            backToDrawing();
    });
    connect(m_toolStrip, &ToolStrip::keyboardLeaves, this, [this, backToDrawing](bool forward) {
        if (forward)
            backToDrawing();
        else
            m_toolWindow->takeKeyboard(false);
    });
}

void Controller::run(const std::function<void()> &command)
{
    m_router->finish();
    command();
}

template <typename Sender, typename Signal, typename Command>
void Controller::onCommand(Sender *sender, Signal signal, Command command)
{
    connect(sender, signal, this, [this, command] { run(command); });
}

void Controller::connectCommands()
{
    Commands &run = *m_commands;
    DrawingMode &mode = *m_mode;
    onCommand(m_toolWindow, &ToolWindow::switchClicked, [&mode] { mode.toolWindowSwitch(); });
    onCommand(m_toolWindow, &ToolWindow::closeRequested, [&mode] { mode.toolWindowSwitch(); });
    onCommand(m_toolWindow, &ToolWindow::clearClicked, [&run] { run.clear(); });
    onCommand(m_toolWindow, &ToolWindow::invertClicked, [&run] { run.invert(); });
    onCommand(m_toolWindow, &ToolWindow::saveClicked, [&run] { run.save(); });
    onCommand(m_toolWindow, &ToolWindow::screenshotLabelPressed,
        [this, &run] { run.captureRegionFor(*m_toolWindow); });
    connect(m_toolWindow, &ToolWindow::dialogShown, this, [&mode](bool shown) {
        if (shown)
            mode.openDialog(DrawingModeState::Dialog::Other);
        else
            mode.closeDialog(DrawingModeState::Dialog::Other);
    });
    onCommand(m_actions.undo, &QAction::triggered, [&run] { run.undo(); });
    onCommand(m_actions.redo, &QAction::triggered, [&run] { run.redo(); });
    onCommand(m_actions.copy, &QAction::triggered, [&run] { run.copy(); });
    onCommand(m_actions.save, &QAction::triggered, [&run] { run.save(); });
    m_router->setScreenPicture([&run](std::function<void(const QImage &)> then) {
        return run.takeScreenForBlur(std::move(then));
    });
    onCommand(m_actions.removeSelected, &QAction::triggered, [&run] { run.removeSelected(); });
    connect(m_actions.whitePage, &QAction::triggered, &run, [&run] { run.togglePage(Qt::white); });
    connect(m_actions.blackPage, &QAction::triggered, &run, [&run] { run.togglePage(Qt::black); });
    // The pen, the page and the magnifier change the view and the next stroke: the stroke under
    // way goes on in its own colour and width, and Esc hides what is drawn as it is.
    for (int i = 0; i < m_actions.colours.size(); ++i)
        connect(
            m_actions.colours[i], &QAction::triggered, &run, [&run, i] { run.choosePenColour(i); });
    connect(m_actions.wider, &QAction::triggered, &run, [&run] { run.changePenWidth(1); });
    connect(m_actions.thinner, &QAction::triggered, &run, [&run] { run.changePenWidth(-1); });
    connect(m_actions.zoom, &QAction::triggered, &run, &Commands::toggleMagnifier);
    connect(m_actions.spotlight, &QAction::triggered, &run, &Commands::toggleSpotlight);
    connect(m_actions.fading, &QAction::toggled, m_fadingInk, &FadingInk::setOn);
    connect(m_actions.switchOff, &QAction::triggered, &run, &Commands::escape);
    // The file manager opens below the full-screen drawing: drawing mode steps aside first,
    // keeping the drawing, as Esc does.
    connect(&m_drawingWindow->resultNotice(), &ResultNotice::openFolderRequested, this,
        [this](const QString &folder) {
            if (m_mode->state().isOnOrSwitching())
                m_mode->trayToggle();
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        });
    onCommand(m_actions.live, &QAction::triggered, [&mode] { mode.toggleLive(); });
    onCommand(m_actions.clickThrough, &QAction::triggered, [&mode] { mode.toggleClickThrough(); });
    const auto &tools = toolCatalogue();
    for (int i = 0; i < m_actions.tools.size(); ++i) {
        const ToolKind kind = tools.at(size_t(i)).kind;
        // The router ends the old tool's gesture as it changes.
        connect(m_actions.tools[i], &QAction::triggered, this, [this, &mode, kind] {
            m_router->setTool(kind);
            mode.takePenBack();
        });
    }
    connect(&m_pen, &PenSettings::toolChanged, this,
        [this](ToolKind kind) { m_actions.showTool(int(kind)); });
    Canvas &surface = m_drawingWindow->drawingSurface();
    connect(&surface, &Canvas::menuRequested, this,
        [this](const QPoint &at) { this->run([this, at] { m_surfaceMenu->popup(at); }); });
    connect(&surface, &Canvas::wheelTurned, &run, &Commands::turnWheel);
}
