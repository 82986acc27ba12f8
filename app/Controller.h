#pragma once

#include "CommandActions.h"
#include "DrawingModeState.h"
#include "FreezeTrace.h"
#include "ModeSwitch.h"
#include "capture/ScreenCapture.h"
#include "capture/VanishingWindows.h"
#include "region/RegionCapture.h"
#include "saving/PictureSaver.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

class DrawingWindow;
class QMenu;
class ToolRouter;
class ToolStrip;
class ToolWindow;

// Owns the windows, the tray icon and the capture, and is the one place where they are wired
// together. Each handler below answers one thing the user does.
class Controller : public QObject
{
    Q_OBJECT
public:
    Controller(
        ScreenCapture capture, std::unique_ptr<RegionCapture> region, QObject *parent = nullptr);
    ~Controller() override;

    DrawingWindow &drawingWindow() { return *m_drawingWindow; }
    ToolWindow &toolWindow() { return *m_toolWindow; }
    QSystemTrayIcon &trayIcon() { return *m_trayIcon; }
    QMenu &trayMenu() { return *m_trayMenu; }
    QMenu &surfaceMenu() { return *m_surfaceMenu; }
    ToolStrip &toolStrip() { return *m_toolStrip; }
    ToolRouter &toolRouter() { return *m_router; }

    void dispatchTrayEvent(int code);
    void trayToggle();
    void switchOn();
    void switchOff();
    void toolWindowSwitch();
    void setPenColour(const QColor &colour);
    void setPenWidth(int width);
    void clearDrawing();
    void invertDrawing();
    void savePicture();
    void undo();
    void redo();
    void copyPicture();
    void togglePage(const QColor &page);
    void escape();
    void choosePenColour(int index);
    void changePenWidth(int step);
    void toggleZoomMode();
    void turnWheel(qreal steps, Qt::KeyboardModifiers modifiers, const QPointF &at);
    void captureRegionFor(QWidget &window);
    void exitProgram();

    // How long after switching off the memory only a frozen screen needs is given back.
    static constexpr int releaseDelayMs = 30000;

private:
    void createDrawingWindow();
    void createToolWindow();
    void createTrayMenu();
    void createCommandActions();
    void createToolStrip();
    void showToolWindows();
    void hideToolWindows();
    // Shows and hides the tool windows and the pen badge as the state says.
    void matchToolWindows();
    void showFirstUseHint();
    void showWaitingNotice(bool waiting);
    void installTrayIcon();
    void apply(const std::vector<ModeStep> &steps);
    void freezeScreen();
    ScreenPicture liveDesktop();
    void tellUser(const QString &message);
    void releaseMemorySoon();
    void releaseMemory();

    ScreenCapture m_capture;
    VanishingWindows m_vanishing;
    std::unique_ptr<RegionCapture> m_region;
    PictureSaver m_saver;
    std::unique_ptr<DrawingWindow> m_drawingWindow;
    // Goes before the drawing window whose surface its tools draw on.
    std::unique_ptr<ToolRouter> m_router;
    ToolWindow *m_toolWindow = nullptr; // owned by the drawing window
    QMenu *m_trayMenu = nullptr; // owned by the drawing window
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_surfaceMenu = nullptr; // owned by the drawing window
    ToolStrip *m_toolStrip = nullptr; // owned by the drawing window
    CommandActions m_actions;
    DrawingModeState m_mode;
    QWidget *m_hint = nullptr; // owned by the drawing window, once shown
    QWidget *m_waitingNotice = nullptr; // owned by the drawing window, once shown
    FreezeTrace m_trace;
    class QTimer *m_releaseTimer = nullptr;
    bool m_zoomMode = false;
    bool m_toldCaptureFailure = false;
    bool m_exiting = false;
};
