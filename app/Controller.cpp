#include "Controller.h"

#include "DrawingWindow.h"
#include "TrayDispatch.h"
#include "capture/PendingEvents.h"
#include "surface/Canvas.h"
#include "surface/FreehandPen.h"
#include "surface/PenMarker.h"
#include "toolwindow/PictureCommands.h"
#include "saving/SaveFilter.h"
#include "common/DialogLoop.h"
#include "toolwindow/ToolWindow.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <cstdio>

Controller::Controller(
    ScreenCapture capture, std::unique_ptr<RegionCapture> region, QObject *parent)
    : QObject(parent), m_capture(std::move(capture)), m_region(std::move(region)),
      m_saver(SaveDialog(QStringLiteral("保存的文件名"), SaveFilter::toNameFilters(SaveFilter::stored)),
          PictureSaver::Encoding::Png)
{
    createDrawingWindow();
}

Controller::~Controller() = default;

void Controller::createDrawingWindow()
{
    m_drawingWindow = std::make_unique<DrawingWindow>();
    m_pen = new FreehandPen(m_drawingWindow->drawingSurface(), m_drawingWindow->penMarker(), this);
    createTrayMenu();
    // The drawing window's creation sequence.
    m_drawingWindow->coverScreen();
    createToolWindow();
    installTrayIcon();
}

void Controller::createToolWindow()
{
    m_toolWindow = new ToolWindow(m_drawingWindow.get());
    connect(m_toolWindow, &ToolWindow::switchClicked, this, &Controller::toolWindowSwitch);
    connect(m_toolWindow, &ToolWindow::closeRequested, this, &Controller::toolWindowSwitch);
    connect(m_toolWindow, &ToolWindow::colourChanged, this, &Controller::setPenColour);
    connect(m_toolWindow, &ToolWindow::penWidthChanged, this, &Controller::setPenWidth);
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
    m_trayMenu->addAction(QStringLiteral("显示窗体"), this, &Controller::trayToggle);
    m_trayMenu->addAction(
        QStringLiteral("屏幕截图"), this, [this] { captureRegionFor(*m_drawingWindow); });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("退出"), this, &Controller::exitProgram);
}

void Controller::installTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_trayIcon->setToolTip(QStringLiteral("Tavrin"));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            dispatchTrayEvent(TrayDispatch::codeFor(reason));
        });
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        std::fputs("Tavrin: this desktop has no notification area (system tray) to show its icon "
                   "in; the icon appears as soon as one starts.\n",
            stderr);
    }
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
        // Opens with no item chosen, as a menu opened by the mouse should.
        m_trayMenu->setActiveAction(nullptr);
        m_trayMenu->popup(QCursor::pos());
        break;
    case TrayDispatch::Action::Nothing:
        break;
    }
}

void Controller::trayToggle()
{
    apply(ModeSwitch::trayToggle(m_drawingWindow->isVisible()));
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
            freezeScreen();
            break;
        case ModeStep::ShowDrawingWindow:
            m_drawingWindow->show();
            m_drawingWindow->activateWindow();
            break;
        case ModeStep::HideDrawingWindow:
            m_drawingWindow->hide();
            break;
        case ModeStep::ShowToolWindow:
            m_toolWindow->show();
            m_toolWindow->raise();
            break;
        case ModeStep::HideToolWindow:
            m_toolWindow->hide();
            break;
        case ModeStep::ClearDrawing:
            clearPicture(m_drawingWindow->drawingSurface());
            break;
        }
    }
}

void Controller::freezeScreen()
{
    Canvas &surface = m_drawingWindow->drawingSurface();
    // The window is hidden: letting the old picture go first lets the grab reuse its memory.
    surface.setBackgroundPicture(ScreenPicture());
    // An empty picture is set too: the surface then shows its background colour.
    surface.setBackgroundPicture(m_capture.takeSnapshot());
}

void Controller::setPenColour(const QColor &colour)
{
    applyPenColour(m_drawingWindow->drawingSurface(), m_drawingWindow->scratchSurface(), colour);
}

void Controller::setPenWidth(int width)
{
    applyPenWidth(m_drawingWindow->drawingSurface(), m_toolWindow->previewStrip(), width);
}

void Controller::clearDrawing()
{
    clearPicture(m_drawingWindow->drawingSurface());
}

void Controller::invertDrawing()
{
    invertPicture(m_drawingWindow->drawingSurface(), m_drawingWindow->scratchSurface());
}

void Controller::savePicture()
{
    m_toolWindow->hide();
    m_drawingWindow->penMarker().hide();
    processPendingEvents();
    const ScreenPicture picture = m_capture.takeSnapshot();
    if (picture.isEmpty()) {
        tellUser(QStringLiteral("无法截取屏幕，没有保存图片。\n%1").arg(picture.whyEmpty()));
    } else if (const auto failure = m_saver.save(picture.image(), m_drawingWindow.get());
               failure && !m_exiting) {
        // The dialog is owned by the drawing window: the tool window is hidden during a save.
        tellUser(*failure);
    }
    if (m_exiting)
        return;
    m_toolWindow->show();
    m_drawingWindow->penMarker().show();
}

void Controller::captureRegionFor(QWidget &window)
{
    const auto snapshot = [this] { return m_capture.takeSnapshot(); };
    if (const auto failure = m_region->captureRegion(window.winId(), snapshot))
        tellUser(*failure);
}

void Controller::exitProgram()
{
    // Nested loops (a dialog, the save's wait) end too, and the windows go when the loop returns.
    m_exiting = true;
    m_trayIcon->hide();
    QCoreApplication::exit(0);
}

void Controller::tellUser(const QString &message)
{
    std::fprintf(stderr, "Tavrin: %s\n", qPrintable(QString(message).replace('\n', ' ')));
    // Owned by a visible window so that it stays above the frozen screen.
    QWidget *owner = m_drawingWindow->isVisible() ? m_drawingWindow.get() : nullptr;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tavrin"), message, QMessageBox::Ok, owner);
    waitForAnswer(box);
}
