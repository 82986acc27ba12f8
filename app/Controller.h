// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandActions.h"
#include "FreezeTrace.h"
#include "MinimiseWatch.h"
#include "ScreenWatch.h"
#include "launcher/CommandLine.h"
#include "platform/DesktopNotices.h"
#include "saving/PictureSaver.h"
#include "surface/PenSettings.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class Commands;
class DrawingMode;
class DrawingWindow;
class FadingInk;
class Platform;
class QMenu;
class RegionCapture;
class ScreenCapture;
class ToolRouter;
class ToolStrip;
class ToolWindow;

// Owns the windows, the tray icon, the capture and the pen settings, and is the one place where
// they are wired together: what switches drawing mode goes to the drawing mode, and every
// command goes through one hook that ends the gesture under way before the command runs.
class Controller : public QObject
{
    Q_OBJECT
public:
    Controller(const Platform &platform, std::unique_ptr<ScreenCapture> capture,
        std::unique_ptr<RegionCapture> region, QObject *parent = nullptr);
    ~Controller() override;

    DrawingWindow &drawingWindow() { return *m_drawingWindow; }
    ToolWindow &toolWindow() { return *m_toolWindow; }
    ToolStrip &toolStrip() { return *m_toolStrip; }
    QSystemTrayIcon &trayIcon() { return *m_trayIcon; }
    QMenu &trayMenu() { return *m_trayMenu; }
    QMenu &surfaceMenu() { return *m_surfaceMenu; }
    ToolRouter &toolRouter() { return *m_router; }
    PenSettings &penSettings() { return m_pen; }
    const CommandActions &actions() const { return m_actions; }
    DrawingMode &drawingMode() { return *m_mode; }
    Commands &commands() { return *m_commands; }

    void dispatchTrayEvent(int code);
    // A left click on the tray icon, a second start, Esc: drawing mode on or off.
    void trayToggle();
    // A request from a later start or the command line.
    void request(CommandLine::Request request);
    void exitProgram();
    // A word about the program itself (a key another program holds, say), where the user sees
    // it: the tray icon's balloon on Windows, where a program has no terminal; standard error
    // elsewhere.
    void sayAboutProgram(const QString &message);

private:
    void createDrawingWindow();
    void createToolWindow();
    void createTrayMenu();
    void createCommandActions();
    void createToolStrip();
    void connectKeyboardTour();
    void connectDesktopNotices();
    void connectCommands();
    void installTrayIcon();
    // Runs the command once the gesture under way has ended: the one hook before every command.
    void run(const std::function<void()> &command);
    template <typename Sender, typename Signal, typename Command>
    void onCommand(Sender *sender, Signal signal, Command command);
    // The windows follow the desktop's monitors as they change.
    void followScreens();
    void placeToolWindow();

    const Platform &m_platform;
    // Before the windows, whose controls and tools read it.
    PenSettings m_pen;
    std::unique_ptr<RegionCapture> m_region;
    PictureSaver m_saver;
    DesktopNotices m_desktopNotices;
    std::unique_ptr<DrawingWindow> m_drawingWindow;
    // Goes before the drawing window whose surface its tools draw on.
    std::unique_ptr<ToolRouter> m_router;
    FadingInk *m_fadingInk = nullptr;
    ToolWindow *m_toolWindow = nullptr; // owned by the drawing window
    QMenu *m_trayMenu = nullptr; // owned by the drawing window
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_surfaceMenu = nullptr; // owned by the drawing window
    ToolStrip *m_toolStrip = nullptr; // owned by the drawing window
    CommandActions m_actions;
    FreezeTrace m_trace;
    std::unique_ptr<DrawingMode> m_mode;
    std::unique_ptr<Commands> m_commands;
    MinimiseWatch m_minimiseWatch;
    ScreenWatch m_screens;
};
