// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// A private Wayland desktop for end-to-end tests: sway on a headless output with its bar for the
// tray, a D-Bus session bus of its own, PipeWire and the desktop portal (which takes screenshots
// with grim); or KDE Plasma (KWin's virtual output, its panel and its portal); or GNOME (the
// shell on a virtual monitor, its portal, no tray). sway refuses to run
// as root, so as root the desktop and everything run in it run as the unprivileged user `nobody`,
// in folders that user owns.
class WaylandSession
{
public:
    enum class Desktop { Sway, Plasma, Gnome };
    explicit WaylandSession(QSize screen = { 1280, 800 }, Desktop desktop = Desktop::Sway);
    ~WaylandSession();

    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSize screenSize() const { return m_screen; }
    // A folder the desktop's user owns, for the program's copy and for saved files.
    QString userFolder() const { return m_home; }
    // A folder of the desktop's user outside its home, for the tests' own pictures.
    QString scratchFolder() const { return m_base + "/shots"; }
    QProcessEnvironment environment() const;
    // Set for every program started in the desktop from now on.
    void setVariable(const QString &name, const QString &value) { m_variables.insert(name, value); }

    // Runs a program as the desktop's user, in the desktop, and waits for it: by its path the
    // program under test, by its name an outside program from the list.
    bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
        int timeoutMs = 15000) const;
    // The command line that runs a program as the desktop's user (see run()).
    QStringList command(const QString &program, const QStringList &arguments) const
    {
        return asUser(program, arguments);
    }
    // Starts a long-running program as the desktop's user; it ends with the session.
    QProcess *start(
        const QString &program, const QStringList &arguments, const QString &errorLog = QString());
    // The end of what the services the session bus started (the portal) printed.
    QString servicesLog() const;

    // Copies a program of the build into a folder the desktop's user can run it from.
    QString install(const QString &program);
    // The tests' own virtual pointer (the headless desktop has no input devices), once installed.
    void setPointer(const QString &installedPointer) { m_pointer = installedPointer; }
    // KWin's screenshots for the tests, once installed (Plasma only).
    void setScreenshooter(const QString &installed) { m_screenshooter = installed; }
    // GNOME's hands and eyes for the tests (a remote-desktop session and the shell's
    // screenshots), once installed; true once it runs.
    bool startGnomeRemote(const QString &installed);
    // A key pressed and released (a code of linux/input-event-codes.h; Plasma and GNOME).
    bool pressKey(int code) const;
    // Keys held down in order and let go the other way, as Super+Alt+D is typed (Plasma).
    bool pressChord(const QList<int> &codes) const;

    QImage grabScreen() const;
    bool setDesktop(const QImage &picture);
    bool click(QPoint at) const;
    bool drag(const QList<QPoint> &points) const;
    bool type(const QString &text) const;
    bool keys(const QStringList &wtypeArguments) const;

    // The X display of the desktop's XWayland, for X programs in it (":N"); empty before sway
    // has opened it.
    QString xwaylandDisplay() const;
    // Whether a window of that X class shows, as wide as the screen.
    bool xWindowAcrossScreen(const QString &className) const;

    // Whether sway shows a window of that title, and it is full-screen (sway only).
    std::optional<bool> windowFullScreen(const QString &title) const;

    // The StatusNotifierItems the bar's watcher knows, as "service/path".
    QStringList trayItems() const;
    bool activateTrayItem(const QString &item) const;

private:
    bool startDesktop();
    bool startSway();
    bool startPlasma();
    bool startGnome();
    bool startSystemBus();
    // One command to GNOME's remote helper, true when it answers "ok".
    bool remote(const QStringList &commands) const;
    bool startCompositor(
        const QString &program, const QStringList &arguments, const QProcessEnvironment &env);
    bool waitForDisplay(const QString &log);
    bool waitForBusObject(const QString &service, const QString &path, int timeoutMs) const;
    QStringList asUser(const QString &program, const QStringList &arguments) const;
    void endAll();

    QSize m_screen;
    Desktop m_desktop;
    QString m_watcher; // the StatusNotifierWatcher's bus name
    QString m_screenshooter;
    QString m_error;
    QString m_base;
    QString m_runtime;
    QString m_home;
    QString m_busAddress;
    QString m_waylandDisplay;
    QString m_swaySocket;
    QString m_pointer;
    QProcess *m_remote = nullptr;
    QProcessEnvironment m_variables;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::vector<int> m_groups; // the process group each started process leads
};
