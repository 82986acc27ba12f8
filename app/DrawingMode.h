// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawingModeState.h"
#include "DrawingModeWindows.h"
#include "HeldFreeze.h"
#include "WaitingInput.h"
#include "capture/SettledCapture.h"
#include "capture/VanishingWindows.h"
#include "platform/KeyboardReturn.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

class FreezeTrace;
class Platform;
class QTimer;
class ScreenCapture;

// Switches drawing mode: its state is the one record of it, the tray, a second start, Esc, the
// tool window's switch and the dialogs change that state, and matchWindows() alone makes the
// windows show what it says. Pictures of the screen are asked for and come later: the state
// says meanwhile that drawing mode is switching on, or that a picture is being taken.
class DrawingMode : public QObject
{
    Q_OBJECT
public:
    DrawingMode(const Platform &platform, DrawingModeWindows windows,
        std::unique_ptr<ScreenCapture> capture, FreezeTrace &trace, QObject *parent = nullptr);
    ~DrawingMode() override;

    const DrawingModeState &state() const { return m_mode; }
    // Whether a picture of the screen is being taken now.
    bool busy() const { return bool(m_then); }

    void trayToggle();
    void switchOn();
    void switchOff();
    // The tool window's switch: it wipes the drawing as it switches off.
    void toolWindowSwitch();
    // Between the frozen picture and the live desktop under the same drawing.
    void toggleLive();
    // In live mode: the pointer and keyboard go to the windows below, the ink stays on screen.
    void toggleClickThrough();
    // Choosing a tool means drawing with it: the pointer comes back from the windows below.
    void takePenBack();
    void setMagnifying(bool on);
    void setSpotlit(bool on);
    void openDialog(DrawingModeState::Dialog dialog);
    void closeDialog(DrawingModeState::Dialog dialog);
    // Other programs' menus just closed (the tray's menu drawn by a panel) are kept out of the
    // next picture.
    void noteClosingMenus();
    // The program ends: nothing shows any more, and a picture under way is given up.
    void quit();

    // What the screen shows, as saved and copied: the drawing, over the live desktop in live
    // mode, given to `then` (at once when frozen). False, and `then` is not called, while
    // another picture is being taken.
    bool takeShownPicture(std::function<void(const QImage &)> then);
    // The desktop as it is, without the program's windows.
    bool takeDesktop(std::function<void(const ScreenPicture &)> then);

signals:
    // Drawing mode is switching on: what shows on the desktop now is about to be frozen.
    void switchingOn();

public:
    // How long after switching off the memory only a frozen screen needs is given back.
    static constexpr int releaseDelayMs = 30000;
    // How often, while off, the freeze's memory is read to keep it quick to reach.
    static constexpr int keepWarmMs = 5000;

private:
    void matchWindows();
    void matchLive(const DrawingModeState &was);
    void matchCommands(const DrawingModeState &was);
    // Without a compositing manager nothing blends the window over the desktop: it takes the
    // shape of its ink instead; so it does letting input through where the platform says.
    bool shapedLive() const;
    void compositorChanged();
    void keepInkAboveShows();
    void showDrawingWindow();
    void showToolWindows();
    void hideToolWindows();
    void froze(const ScreenPicture &picture);
    void setFrozenPicture(const ScreenPicture &picture);
    void tellCaptureFailure(const ScreenPicture &picture);
    void waitForPicture(bool waiting);
    // With `held`, a picture the window system keeps will do (see HeldFreeze).
    void takePicture(const QList<VanishingWindows::Window> &vanishing,
        std::function<void(const ScreenPicture &)> then, bool held = false);
    void pictureTaken(const ScreenPicture &picture);
    // The live desktop under the ink, without the program's windows, which stay out of sight
    // until brought back.
    bool takeDesktopUnderInk(std::function<void(const ScreenPicture &)> then);
    void bringBackIntoSight();
    void releaseMemorySoon();
    void releaseMemory();
    void keepFreezeReady();

    const Platform &m_platform;
    DrawingModeWindows m_windows;
    std::unique_ptr<ScreenCapture> m_capture;
    VanishingWindows m_vanishing;
    SettledCapture m_pictures;
    std::function<void(const ScreenPicture &)> m_then;
    FreezeTrace &m_trace;
    KeyboardReturn m_keyboardReturn;
    DrawingModeState m_mode;
    // What the windows were last made to show: matchWindows() acts on what changed since.
    DrawingModeState m_shown;
    // Only Esc gets through while the waiting notice shows.
    WaitingInput m_waitingInput { [this] { switchOff(); } };
    QTimer *m_releaseTimer;
    QTimer *m_warmTimer;
    bool m_toldCaptureFailure = false;
    HeldFreeze m_held;
};
