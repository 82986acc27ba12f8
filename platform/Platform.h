// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Session.h"
#include "capture/ScreenWindows.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <memory>
#include <vector>

class CaptureBackend;
class QWidget;

// What this desktop is and can do, decided once after the toolkit has started, and the calls
// into its window system that the rest of the program needs beside the toolkit's own. Nothing
// outside this folder asks which session runs: it asks here what the desktop can do.
class Platform : public QObject, public ScreenWindows
{
    Q_OBJECT
public:
    // How the desktop can show the live desktop under the ink.
    enum class LiveDesktop {
        BelowOwnWindow, // a second window just above the drawing window shows the ink (X11)
        ThroughItself, // the full-screen drawing window itself is see-through
        ThroughItselfNotFullScreen, // the same as a window of the screen's size, not full-screen
                                    // (a desktop that draws nothing below a full-screen window)
        None, // not at all (a desktop that puts black below a full-screen window)
    };
    // This program's platform, once the toolkit has started.
    static std::unique_ptr<Platform> detect();
    // The platform of a given session and desktop, as detect() would make it there.
    static std::unique_ptr<Platform> make(
        Session session, const QString &currentDesktop = {}, const QString &swaySocket = {});
    ~Platform() override;

    // Whether the program may place its windows where it wants (a tool window at 10, 10, a
    // window over the whole screen); else the desktop places them, and windows that must lie
    // somewhere lie inside the drawing window.
    bool placesWindows() const { return m_placesWindows; }
    // Whether a window's shape can be set (the window shows only there), and a shown window
    // taken out of sight while it keeps the keyboard.
    bool shapesWindows() const { return m_shapesWindows; }
    // Whether the pointer and keyboard can go through a shown window to the windows below.
    bool letsInputThrough() const { return m_shapesWindows; }
    LiveDesktop liveDesktop() const { return m_liveDesktop; }
    // Whether a compositing manager paints the screen (it may show a change a frame or more
    // late, and blends translucent windows); watched, told by compositorChanged().
    bool compositorRunning() const override { return m_compositor; }
    // Whether a refusal of the desktop's screenshot portal is the portal's own failure rather
    // than the user's answer (a portal that asks the user nothing).
    bool portalRefusalIsAFailure() const { return m_portalRefusalIsAFailure; }

    // The program's own key, which reaches it whichever window has the keyboard, as it reads to
    // people.
    static QString hotkeyName()
    {
#ifdef Q_OS_WIN
        return QStringLiteral("Win+Alt+D");
#else
        return QStringLiteral("Super+Alt+D");
#endif
    }
    // Takes the key for the program: hotkeyPressed() tells each press. False, with the reason in
    // `problem`, where the desktop lets no program take a key, or another program has it; a
    // desktop that is asked for the key and answers later tells a refusal by hotkeyRefused().
    virtual bool grabHotkey(QString *problem);

    // Letting input through under a compositing manager: whether the ink is blended in a managed
    // window of its own (a window manager that composites itself: xfwm4, marco, KWin) rather than
    // shown by the drawing window shaped to it (picom, apart from the window manager). marco and
    // KWin do not show a managed window shaped after it was mapped as it is; a window newly
    // mapped under openbox with picom takes the keys from the show.
    virtual bool blendsInkLettingInputThrough() const
    {
        return true;
    }

    // These windows stay above another program's full-screen window that is given the keyboard
    // or clicked (drawing mode letting input through to a slide show); an empty list ends that.
    virtual void keepAboveFullScreen(const QList<QWidget *> &windows) const
    {
        Q_UNUSED(windows);
    }

    // The ways to take a picture of the whole screen here, best first.
    std::vector<std::unique_ptr<CaptureBackend>> captureBackends() const;

    // How the capture sees the window system; nothing shows but what the toolkit shows.
    bool anyMapped(const std::vector<unsigned long> &windows) const override;
    void syncWithServer() const override { }
    std::vector<OtherWindow> shownMenus(
        const std::vector<unsigned long> &ownWindows) const override;

signals:
    void compositorChanged(bool running);
    void hotkeyPressed();
    void hotkeyRefused(const QString &problem);

protected:
    Platform() = default;
    void setCompositor(bool running);

    Session m_session = Session::Other;
    bool m_placesWindows = true;
    bool m_shapesWindows = false;
    LiveDesktop m_liveDesktop = LiveDesktop::BelowOwnWindow;
    bool m_compositor = false;
    bool m_portalRefusalIsAFailure = false;
};
