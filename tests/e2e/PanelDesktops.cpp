// SPDX-License-Identifier: GPL-3.0-or-later
// The desktops whose panels host tray icons as StatusNotifierItems: each on a private session
// bus, with a home of its own for the desktop's settings, its window manager and its panel.
#include "ExternalPrograms.h"
#include "X11Session.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

#include <X11/Xlib.h>

namespace {

// One panel along the top: the task list, a space, and the notification area.
const char xfcePanel[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
        <value type="int" value="3"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
    <property name="plugin-2" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-3" type="string" value="systray"/>
  </property>
</channel>
)";

// Makes the parent folders first, because opening a file for writing does not create them. A short
// write counts as failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// These four desktops are the ones startPanelDesktop() has a case for; one added here needs a case
// there as well, or its start returns false.
bool X11Session::hostsStatusNotifiers() const
{
    return m_options.desktop == Desktop::Xfce || m_options.desktop == Desktop::Mate
        || m_options.desktop == Desktop::Lxqt || m_options.desktop == Desktop::Kde;
}

// Starts the private bus and keeps the address it prints. It has to come before the desktop's
// programs, which find each other over this bus.
bool X11Session::startSessionBus()
{
    for (const char *folder : { "/home", "/data", "/cache", "/config" })
        QDir().mkpath(m_runtimeDir + folder);
    auto bus = std::make_unique<QProcess>();
    // Programs the bus starts on demand (xfconfd, dconf) get the desktop's environment.
    QProcessEnvironment env = environment();
    env.insert("HOME", m_runtimeDir + "/home");
    env.insert("XDG_DATA_HOME", m_runtimeDir + "/data");
    env.insert("XDG_CACHE_HOME", m_runtimeDir + "/cache");
    // An address inherited here would name some other bus than the one about to start.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    bus->setProcessEnvironment(env);
    bus->setStandardErrorFile(QProcess::nullDevice());
    // With --nofork the daemon stays the direct child that this QProcess controls. Its address
    // comes on standard output, which is why only standard error is discarded.
    bus->start(
        ExternalPrograms::require("dbus-daemon"), { "--session", "--nofork", "--print-address=1" });
    // waitForReadyRead() does the actual reading, in slices of up to 100 ms, as no event loop runs
    // here to fill the buffer.
    if (!waitUntil([&] { return bus->canReadLine() || bus->waitForReadyRead(100); })) {
        m_error = "the session bus did not start";
        return false;
    }
    m_busAddress = QString::fromUtf8(bus->readLine()).trimmed();
    // Destroying a QProcess kills its program, so the bus must be kept beyond this function. On
    // the failure path above it is not kept and ends at once.
    m_desktopPrograms.push_back(std::move(bus));
    return true;
}

// Starts one program of the desktop and keeps it running after the return. True means that the
// process started, not that it is ready; callers wait for a selection, a bus name or the panel for
// that.
bool X11Session::startDesktopProgram(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Each program's errors go to a log named after it in the runtime folder.
    process->setStandardErrorFile(m_runtimeDir + "/" + program + ".log");
    process->start(ExternalPrograms::require(program), arguments);
    const bool started = process->waitForStarted(10000);
    // Kept even when the start failed; the caller learns of that from the result and m_error.
    m_desktopPrograms.push_back(std::move(process));
    if (!started)
        m_error = program + " did not start";
    return started;
}

bool X11Session::waitForBusName(const QString &name, int timeoutMs) const
{
    return waitUntil(
        [&] {
            QByteArray owner;
            // gdbus prints "(true,)" or "(false,)". A call that fails counts as not yet owned and
            // is tried again until the time is up.
            return run("gdbus",
                       { "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                           "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                           name },
                       &owner)
                && owner.contains("true");
        },
        timeoutMs);
}

// Brings up the bus, then the window manager, then the panel. The steps of a desktop are joined by
// &&, so the first that fails ends the start and later programs are not run.
bool X11Session::startPanelDesktop()
{
    if (!startSessionBus())
        return false;
    // Each step names itself when it fails.
    const auto owned = [&](const char *selection) {
        // A window manager owns WM_S0 and a compositor _NET_WM_CM_S0 for screen 0 while in charge.
        // Waiting for the owner keeps the panel from starting before them; 0 means that there is
        // no owner.
        const bool taken = waitUntil([&] {
            return XGetSelectionOwner(m_connection, XInternAtom(m_connection, selection, False))
                != 0;
        });
        if (!taken)
            m_error = QStringLiteral("no one took the %1 selection").arg(selection);
        return taken;
    };
    const auto copied = [&](const QString &from, const QString &to) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::copy() neither makes the target's folder nor overwrites an existing file.
        if (!QFile::copy(from, to))
            m_error = "cannot copy " + from;
        // The result is read from m_error, so an error set earlier makes this step fail too.
        return m_error.isEmpty();
    };
    const QString config = m_runtimeDir + "/config";
    switch (m_options.desktop) {
    case Desktop::Xfce:
        // The panel's settings must be in place before the first program that could have them
        // loaded.
        return writeFile(config + "/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml", xfcePanel)
            && startDesktopProgram("xfsettingsd", { "--no-daemon", "--disable-wm-check" })
            && startDesktopProgram("xfwm4", { "--compositor=on", "--replace" }) && owned("WM_S0")
            && owned("_NET_WM_CM_S0") && startDesktopProgram("xfce4-panel", {}) && panelShown();
    case Desktop::Mate:
        return startDesktopProgram("mate-settings-daemon", {})
            && startDesktopProgram("marco", { "--composite", "--replace", "--sm-disable" })
            && owned("WM_S0") && owned("_NET_WM_CM_S0") && startDesktopProgram("mate-panel", {})
            && panelShown();
    case Desktop::Lxqt:
        return copied("/usr/share/lxqt/panel.conf", config + "/lxqt/panel.conf")
            && startDesktopProgram("openbox", { "--sm-disable" }) && owned("WM_S0")
            && startDesktopProgram("lxqt-panel", {}) && panelShown();
    case Desktop::Kde:
        // The order matters: kded5 must own its bus name before it can be told to load the module,
        // and that module provides the watcher panelShown() waits for.
        return startDesktopProgram("kwin_x11", { "--replace" }) && owned("WM_S0")
            && startDesktopProgram("kded5", {}) && waitForBusName("org.kde.kded5", 30000)
            && run("gdbus",
                { "call", "--session", "--dest", "org.kde.kded5", "--object-path", "/kded",
                    "--method", "org.kde.kded5.loadModule", "statusnotifierwatcher" })
            && startDesktopProgram("xembedsniproxy", {})
            && startDesktopProgram("plasmashell", { "--no-respawn" }) && panelShown();
    default:
        return false;
    }
}

bool X11Session::waitForStillPanels(int timeoutMs) const
{
    // The area is read once, so both pictures of a comparison cover the same part of the screen.
    const QRect panels = panelArea();
    QImage last = grabScreen().copy(panels);
    return waitUntil(
        [&] {
            QThread::msleep(1000);
            const QImage now = grabScreen().copy(panels);
            // std::exchange() hands back the previous picture while storing the new one, so each
            // look is compared with the one about a second before it. The earliest success
            // therefore comes after one second.
            return std::exchange(last, now) == now;
        },
        timeoutMs);
}

bool X11Session::panelShown()
{
    // The panel hosts icons once its watcher is on the bus and its window is shown.
    if (!waitForBusName("org.kde.StatusNotifierWatcher", 30000)) {
        m_error = "the panel's StatusNotifierWatcher did not appear";
        return false;
    }
    // A DOCK window may come later than the watcher, and until then the area is empty.
    if (!waitUntil([&] { return !panelArea().isEmpty(); }, 30000)) {
        m_error = "the panel did not show";
        return false;
    }
    return true;
}

// The smallest rectangle around the DOCK windows, empty when there are none. Panels of 1920x30 at
// y 0 and at y 1050 give 1920x1080, so the space between them is included.
QRect X11Session::panelArea() const
{
    QRect area;
    for (const Window &window : windows()) {
        if (window.type == "DOCK")
            area |= window.geometry;
    }
    return area;
}

// `panelsBefore` must be a picture of the whole screen taken before the program started: it is
// read at the same screen positions as the new one. The result is in screen coordinates.
std::optional<QRect> X11Session::statusNotifierIcon(const QImage &panelsBefore, int timeoutMs) const
{
    // What changed in the panels once the program started, in colours of the program's icon (a
    // panel's clock may change too, in its grey), when two looks agree: a panel lays its items
    // out again as the icon comes.
    const QRect panels = panelArea();
    const auto colourful = [](QRgb pixel) {
        const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        // The spread between the strongest and weakest channel tells colour from grey: (200, 60,
        // 40) gives 160 and passes, (128, 128, 128) gives 0 and does not.
        return std::max({ r, g, b }) - std::min({ r, g, b }) > 90;
    };
    // The densest stretch of such changes: items beside the icon move over to make room for it,
    // and their edges may be coloured too (sub-pixel text).
    const int side = std::clamp(panels.height() * 2 / 3, 16, 32);
    const auto changed = [&]() -> QRect {
        const QImage now = grabScreen();
        const auto counts = [&](int x, int y) {
            return now.pixel(x, y) != panelsBefore.pixel(x, y) && colourful(now.pixel(x, y));
        };
        // Indexed by screen x, not by the position within the panels, hence the full screen width.
        std::vector<int> columns(size_t(now.width()), 0);
        for (int y = panels.top(); y <= panels.bottom(); ++y)
            for (int x = panels.left(); x <= panels.right(); ++x)
                columns[size_t(x)] += counts(x, y) ? 1 : 0;
        // A window `side` columns wide slides to the right, and `sum` is the count inside it. A
        // panel area 30 pixels high gives a side of 20.
        int best = 0, bestLeft = 0, sum = 0;
        for (int x = panels.left(); x <= panels.right(); ++x) {
            // Adds the column that enters and drops the one that leaves. With a side of 20 and
            // panels from x 0, the step to x 25 drops column 5 and leaves columns 6 to 25.
            sum += columns[size_t(x)] - (x - side >= panels.left() ? columns[size_t(x - side)] : 0);
            // Of equally dense stretches the leftmost is kept.
            if (sum > best) {
                best = sum;
                // This can lie left of the panels when the best window is not yet full: x 10 with
                // a side of 20 gives -9. The loop below therefore starts at the panels' left edge
                // at the earliest.
                bestLeft = x - side + 1;
            }
        }
        // So few changed pixels are not taken for an icon.
        if (best < 20)
            return QRect();
        // Shrinks the stretch to the box around its changed pixels, so the result can be narrower
        // than `side`.
        QRect area;
        for (int y = panels.top(); y <= panels.bottom(); ++y)
            for (int x = std::max(bestLeft, panels.left()); x < bestLeft + side; ++x)
                if (counts(x, y))
                    area |= QRect(x, y, 1, 1);
        return area;
    };
    QRect previous, current;
    waitUntil(
        [&] {
            // The first look has only an empty one before it, so at least two looks are needed,
            // about 300 ms apart.
            previous = current;
            current = changed();
            if (!current.isEmpty() && current == previous && current.width() <= 64
                && current.height() <= 64)
                return true;
            QThread::msleep(300);
            return false;
        },
        timeoutMs);
    // The wait's own result is not used; the last two looks are judged again here by the same
    // conditions. After a timeout they may be empty, differ or be too large, and then no icon is
    // reported.
    if (current.isEmpty() || current != previous || current.width() > 64 || current.height() > 64)
        return std::nullopt;
    return current;
}
