#pragma once

#include "CommandActions.h"
#include "DrawingModeState.h"
#include "FreezeTrace.h"
#include "KeyboardReturn.h"
#include "MinimiseWatch.h"
#include "ModeSwitch.h"
#include "ScreenWatch.h"
#include "WaitingInput.h"
#include "capture/ScreenCapture.h"
#include "capture/VanishingWindows.h"
#include "common/Session.h"
#include "region/RegionCapture.h"
#include "saving/PictureSaver.h"
#include "surface/PenSettings.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

class DrawingWindow;
class QMenu;
class ToolRouter;
class ToolStrip;
class ToolWindow;

// Owns the windows, the tray icon, the capture and the pen settings, and is the one place where
// they are wired together. Each handler below answers one thing the user does; what it does to
// drawing mode goes through the mode's state, and matchWindows() alone shows and hides windows.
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
    PenSettings &penSettings() { return m_pen; }
    const DrawingModeState &mode() const { return m_mode; }

    void dispatchTrayEvent(int code);
    void trayToggle();
    void switchOn();
    void switchOff();
    void toolWindowSwitch();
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
    // Between the frozen picture and the live desktop under the same drawing.
    void toggleLive();
    // In live mode: the pointer and keyboard go to the windows below, the ink stays on screen.
    void toggleClickThrough();
    void turnWheel(qreal steps, Qt::KeyboardModifiers modifiers, const QPointF &at);
    void captureRegionFor(QWidget &window);
    void captureScreenRegion();
    void exitProgram();

    // How long after switching off the memory only a frozen screen needs is given back.
    static constexpr int releaseDelayMs = 30000;
    // How often, while off, the freeze's memory is read to keep it quick to reach.
    static constexpr int keepWarmMs = 5000;

private:
    void createDrawingWindow();
    void createToolWindow();
    void createTrayMenu();
    void createCommandActions();
    void createToolStrip();
    // Makes the windows show what drawing mode's state says.
    void matchWindows();
    void matchLive(const DrawingModeState &was);
    void showDrawingWindow();
    void showToolWindows();
    void hideToolWindows();
    void waitForPicture(bool waiting);
    void openDialog(DrawingModeState::Dialog dialog);
    void closeDialog(DrawingModeState::Dialog dialog);
    void installTrayIcon();
    // The windows follow the desktop's monitors as they change.
    void followScreens();
    void placeToolWindow();
    std::vector<unsigned long> ownWindows() const;
    void apply(const std::vector<ModeStep> &steps);
    bool beginSwitchingOn();
    void freezeScreen();
    ScreenPicture liveDesktop();
    // The picture for drawing mode, in a wait that a switch-off cancels; input held for a
    // waiting notice is let go after it, also when the wait gave up.
    ScreenPicture capturePicture(const QList<VanishingWindows::Window> &vanishing);
    // What the screen shows, as saved and copied: the drawing, over the live desktop in live mode.
    QImage shownPicture();
    // The live desktop under the ink, without the program's windows, which stay out of sight
    // until brought back.
    ScreenPicture takeDesktopUnderInk();
    void bringBackIntoSight();
    void takePenBack();
    void tellUser(const QString &message);
    void releaseMemorySoon();
    void releaseMemory();
    void keepFreezeReady();

    Session m_session;
    // Before the windows, whose controls and tools read it.
    PenSettings m_pen;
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
    MinimiseWatch m_minimiseWatch;
    ScreenWatch m_screens;
    KeyboardReturn m_keyboardReturn;
    DrawingModeState m_mode;
    // What the windows were last made to show: matchWindows() acts on what changed since.
    DrawingModeState m_shown;
    // A picture of the screen is being taken, in a wait that runs the event loop.
    bool m_capturing = false;
    // Only Esc gets through while the waiting notice shows.
    WaitingInput m_waitingInput { [this] { switchOff(); } };
    FreezeTrace m_trace;
    class QTimer *m_releaseTimer = nullptr;
    class QTimer *m_warmTimer = nullptr;
    bool m_zoomMode = false;
    bool m_toldCaptureFailure = false;
    bool m_exiting = false;
};
