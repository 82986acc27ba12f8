// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

typedef struct _XDisplay Display;

// A private X server (Xvfb) with a window manager (openbox) and a tray host (trayer) as a dock
// panel, for end-to-end tests of the real program. Everything it starts ends with it.
class X11Session
{
public:
    enum class Desktop {
        Openbox,
        OpenboxWithCompositor, // picom with fading and shadows over openbox, as its sample
                               // configuration has it
        Fluxbox,
        TwoMonitors, // openbox on one wide screen split into two RandR monitors
        // Desktops whose panel hosts tray icons as StatusNotifierItems on a private session
        // bus, each with its own window manager and panel.
        Xfce, // xfwm4 with its compositor, xfce4-panel, xfsettingsd
        Mate, // marco with its compositor, mate-panel
        Lxqt, // openbox, lxqt-panel
        Kde, // kwin_x11, kded5 with its status notifier watcher, xembedsniproxy, plasmashell
    };
    struct Options
    {
        QSize screen { 1280, 800 };
        int depth = 24;
        bool windowManager = true;
        bool tray = true;
        // A private session bus for the program (the tray and panels of the desktops that have
        // one start it anyway).
        bool sessionBus = false;
        Desktop desktop = Desktop::Openbox;
        qreal scaleFactor = 1; // QT_SCALE_FACTOR for the program
        QStringList serverArguments; // more options for Xvfb, e.g. to leave an extension out
        // The largest size the screen may be given later (a projector plugged in); the screen
        // starts at `screen`.
        QSize largestScreen;
    };
    // The desktop named by TAVRIN_E2E_DESKTOP (openbox, compositor, fluxbox, two-monitors, xfce,
    // mate, lxqt, kde).
    static Options optionsFromEnvironment();
    struct Window
    {
        unsigned long id = 0;
        QString name;
        QString className;
        QRect geometry; // of the client area, in screen coordinates
        QRect frame; // with the window manager's frame
        bool overrideRedirect = false;
        QString type; // _NET_WM_WINDOW_TYPE without its prefix: "NORMAL", "UTILITY", "DIALOG"...
    };

    explicit X11Session(Options options);
    X11Session() : X11Session(Options {}) { }
    ~X11Session();

    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString display() const { return m_display; }
    QSize screenSize() const { return m_options.screen; }
    QProcessEnvironment environment() const;
    QString busAddress() const { return m_busAddress; }

    // Resizes the screen through RandR, as a monitor plugged in or out does; within the
    // largest size the session was started with.
    bool setScreenSize(QSize size);
    // Replaces the screen's monitors by these (RandR monitors), the first the main one.
    bool setMonitors(const QList<QRect> &monitors);

    // Whether the desktop's panel shows tray icons itself (StatusNotifierItems): the icon is
    // then no window of the program's, and its menu is the panel's.
    bool hostsStatusNotifiers() const;
    // The panels' area: the dock windows together.
    QRect panelArea() const;
    // Waits until the panels have stopped changing (a shell that is still loading its items).
    bool waitForStillPanels(int timeoutMs = 30000) const;
    // The program's icon in such a panel: what changed in the panels since `panelsBefore`.
    std::optional<QRect> statusNotifierIcon(
        const QImage &panelsBefore, int timeoutMs = 15000) const;

    bool startTray();
    void stopTray();
    // The compositing manager goes away, as when it crashes or the user stops it, or comes back;
    // true once the screen's selection says so.
    bool stopCompositor();
    bool startCompositor();
    bool compositorRunning() const;

    // A picture of the whole screen as the X server holds it.
    QImage grabScreen() const;
    // Puts a picture on the desktop's background and waits until the screen shows it.
    void setDesktop(const QImage &picture);
    // Viewable top-level windows (frames looked through), front-most last.
    QList<Window> windows() const;
    std::optional<Window> findWindow(const std::function<bool(const Window &)> &match) const;
    // The program's icon embedded in the tray, once it has stopped moving.
    std::optional<QRect> trayIcon(const QString &className, int timeoutMs = 10000) const;

    // The _NET_WM_STATE atoms of a window, without their prefix: "SKIP_TASKBAR", "ABOVE"...
    QStringList windowStates(unsigned long id) const;
    // The window the window manager says has the focus (_NET_ACTIVE_WINDOW); 0 when none says.
    unsigned long activeWindow() const;
    // The window the X server sends key presses to now; 0 for none or the pointer's window.
    unsigned long inputFocus() const;
    // Asks the window manager to close the window, as its close box would.
    void closeWindow(unsigned long id) const;
    // Another program's window, a picture viewer's with this title at this place, given the
    // keyboard; it lasts as long as `viewer` runs.
    std::optional<Window> showOtherWindow(
        QProcess &viewer, const QString &title, const QRect &geometry) const;
    // A full-screen slide show of plain pages of these colours, a picture viewer's, given the
    // keyboard; Right, space or a click shows the next page. It lasts as long as `viewer` runs.
    // With a monitor's area, full-screen on that monitor.
    std::optional<Window> showSlideShow(
        QProcess &viewer, const QList<QColor> &pages, const QRect &monitor = {}) const;
    // Waits until a window that matches shows, and gives it the keyboard.
    std::optional<Window> activateWhenShown(
        const std::function<bool(const Window &)> &match, int timeoutMs = 10000) const;
    // Runs xdotool with these arguments against this display.
    bool xdotool(const QStringList &arguments) const;
    // Runs a program listed in scripts/external-programs.txt against this display.
    bool run(
        const QString &program, const QStringList &arguments, QByteArray *output = nullptr) const;
    // The picture the clipboard offers as PNG, once it offers one (RGB32); null if it does not
    // within the time.
    QImage clipboardPicture(int timeoutMs = 10000) const;

private:
    bool startServer();
    void startWindowManager();
    bool splitIntoTwoMonitors();
    // Asks the window manager to make the window full-screen, as a program's own key does.
    void askFullScreen(unsigned long id) const;
    // A client message about the window to the window manager, as programs send them.
    void tellWindowManager(
        unsigned long id, const char *message, const std::array<long, 4> &data) const;
    // In PanelDesktops.cpp.
    bool startSessionBus();
    bool startPanelDesktop();
    bool panelShown();
    bool startDesktopProgram(const QString &program, const QStringList &arguments);
    bool waitForBusName(const QString &name, int timeoutMs) const;
    QSize rootSize() const;
    QStringList m_monitorNames;
    std::unique_ptr<QProcess> startHelper(const QString &program, const QStringList &arguments);

    Options m_options;
    QString m_error;
    QString m_display;
    QString m_runtimeDir;
    Display *m_connection = nullptr;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_tray;
    std::unique_ptr<QProcess> m_compositor;
    QString m_busAddress; // the private session bus, where the desktop has one
    std::vector<std::unique_ptr<QProcess>> m_desktopPrograms; // a bus, a panel, settings...
};

// Polls the condition until it holds or the deadline passes; the event loop keeps running.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);
// Ends a helper: asked first, killed after the grace time.
bool endProcess(QProcess *process, int graceMs = 3000);
