// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandSession.h"

#include "ExternalPrograms.h"
#include "X11Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

bool runningAsRoot()
{
    return ::getuid() == 0;
}

// Hands the folder to the desktop's user, closed to everyone else.
bool giveToUser(const QString &path)
{
    if (runningAsRoot() && ::chown(QFile::encodeName(path).constData(), nobody, nobody) != 0)
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

} // namespace

WaylandSession::WaylandSession(QSize screen, Desktop desktop)
    : m_screen(screen), m_desktop(desktop),
      m_watcher(desktop == Desktop::Sway ? QStringLiteral("org.freedesktop.StatusNotifierWatcher")
                                         : QStringLiteral("org.kde.StatusNotifierWatcher"))
{
    // A folder of its own in /tmp, which the desktop's user can reach.
    char pattern[] = "/tmp/tavrin-wayland-XXXXXX";
    if (!::mkdtemp(pattern)) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_base = QString::fromLocal8Bit(pattern);
    ::chmod(pattern, 0755);
    m_runtime = m_base + "/runtime";
    m_home = m_base + "/home";
    QDir().mkpath(m_runtime);
    QDir().mkpath(m_home);
    QDir().mkpath(m_base + "/shots");
    if (!giveToUser(m_runtime) || !giveToUser(m_home) || !giveToUser(m_base + "/shots")) {
        m_error = QStringLiteral("cannot hand the session's folders to its user");
        return;
    }
    if (!startDesktop())
        endAll();
}

WaylandSession::~WaylandSession()
{
    endAll();
    // The document portal (started by the bus) mounts its file system in the runtime folder and
    // leaves the mount behind when it is killed: a folder nobody could remove otherwise.
    if (!m_runtime.isEmpty())
        ::umount2(QFile::encodeName(m_runtime + "/doc").constData(), MNT_DETACH);
    if (!m_base.isEmpty())
        QDir(m_base).removeRecursively();
}

QStringList WaylandSession::asUser(const QString &program, const QStringList &arguments) const
{
    // A path is the program under test; a name, an outside program from the list.
    const QString path = program.startsWith('/') ? program : ExternalPrograms::require(program);
    if (!runningAsRoot())
        return QStringList { path } + arguments;
    return QStringList { ExternalPrograms::require("setpriv"), "--reuid=65534", "--regid=65534",
        "--clear-groups", "--", path }
    + arguments;
}

QProcessEnvironment WaylandSession::environment() const
{
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("HOME", m_home);
    env.insert("XDG_RUNTIME_DIR", m_runtime);
    env.insert("XDG_CURRENT_DESKTOP",
        m_desktop == Desktop::Plasma      ? "KDE"
            : m_desktop == Desktop::Gnome ? "GNOME"
                                          : "sway");
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("LANG", "C.UTF-8");
    // A sanitizer build's programs report as the test run asks them to.
    for (const char *name : { "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS" })
        if (qEnvironmentVariableIsSet(name))
            env.insert(name, qEnvironmentVariable(name));
    if (!m_busAddress.isEmpty())
        env.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
    if (!m_waylandDisplay.isEmpty())
        env.insert("WAYLAND_DISPLAY", m_waylandDisplay);
    if (!m_swaySocket.isEmpty())
        env.insert("SWAYSOCK", m_swaySocket);
    env.insert(m_variables);
    return env;
}

bool WaylandSession::run(
    const QString &program, const QStringList &arguments, QByteArray *output, int timeoutMs) const
{
    const QStringList command = asUser(program, arguments);
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(
        output ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QProcess *WaylandSession::start(
    const QString &program, const QStringList &arguments, const QString &errorLog)
{
    const QStringList command = asUser(program, arguments);
    auto process = std::make_unique<QProcess>();
    // A process group of its own: what it starts (the bar, the portal) ends with it.
    process->setChildProcessModifier([] { ::setsid(); });
    process->setProcessEnvironment(environment());
    if (!errorLog.isEmpty())
        process->setStandardErrorFile(errorLog);
    process->start(command.first(), command.mid(1));
    process->waitForStarted();
    m_groups.push_back(pid_t(process->processId()));
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

bool WaylandSession::startDesktop()
{
    // What the services it starts print goes where a failing test can quote it.
    QProcess *bus = start(
        "dbus-daemon", { "--session", "--nofork", "--print-address=1" }, m_base + "/services.log");
    if (!waitUntil([&] { return bus->canReadLine() || bus->waitForReadyRead(100); }, 10000)) {
        m_error = QStringLiteral("the session bus did not start");
        return false;
    }
    m_busAddress = QString::fromUtf8(bus->readLine()).trimmed();
    // The portal's screenshots need PipeWire running.
    start("pipewire", {});
    const bool started = m_desktop == Desktop::Plasma ? startPlasma()
        : m_desktop == Desktop::Gnome                 ? startGnome()
                                                      : startSway();
    if (!started)
        return false;
    // The portal runs from the start, as on a desktop that has been in use: its first start, on a
    // busy machine, can take longer than a test waits for a picture.
    if (!waitForBusObject(
            "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", 30000)) {
        m_error = QStringLiteral("the desktop portal did not start");
        return false;
    }
    return true;
}

QString WaylandSession::servicesLog() const
{
    QFile log(m_base + "/services.log");
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(log.readAll().right(2000));
}

// Started with its output in a log of its own (quoted when it does not come up), in a process
// group of its own; true once its display is there.
bool WaylandSession::startCompositor(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    const QString log = m_base + "/" + QFileInfo(program).fileName() + ".log";
    const QStringList command = asUser(program, arguments);
    auto compositor = std::make_unique<QProcess>();
    compositor->setChildProcessModifier([] { ::setsid(); });
    compositor->setProcessEnvironment(env);
    compositor->setStandardOutputFile(log);
    compositor->setStandardErrorFile(log);
    compositor->start(command.first(), command.mid(1));
    compositor->waitForStarted();
    m_groups.push_back(pid_t(compositor->processId()));
    m_processes.push_back(std::move(compositor));
    return waitForDisplay(log);
}

bool WaylandSession::waitForDisplay(const QString &log)
{
    const bool up = waitUntil(
        [&] {
            const QDir runtime(m_runtime);
            for (const QString &name : runtime.entryList({ "wayland-*" }, QDir::System))
                if (!name.endsWith(".lock"))
                    m_waylandDisplay = name;
            if (m_desktop == Desktop::Sway) {
                const QStringList sockets = runtime.entryList({ "sway-ipc.*.sock" }, QDir::System);
                if (!sockets.isEmpty())
                    m_swaySocket = runtime.filePath(sockets.first());
                return !m_waylandDisplay.isEmpty() && !m_swaySocket.isEmpty();
            }
            return !m_waylandDisplay.isEmpty();
        },
        15000);
    if (!up) {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("the compositor did not start: ")
            + QString::fromUtf8(file.readAll().right(600));
    }
    return up;
}

// KWin on a virtual output, then the desktop's services and its panel (the tray). KWin wants a
// system bus: a private one stands in. In a container without cap_sys_resource in the bounding
// set, the binary's file capability makes it fail to start: a copy, which has none, runs.
bool WaylandSession::startSystemBus()
{
    const QString systemBus = "unix:path=" + m_runtime + "/sysbus";
    start("dbus-daemon", { "--session", "--nofork", "--address=" + systemBus });
    m_variables.insert("DBUS_SYSTEM_BUS_ADDRESS", systemBus);
    return waitUntil([&] { return QFileInfo::exists(m_runtime + "/sysbus"); }, 10000);
}

bool WaylandSession::startPlasma()
{
    if (!startSystemBus()) {
        m_error = QStringLiteral("the stand-in system bus did not start");
        return false;
    }
    const QString kwin = install(ExternalPrograms::require("kwin_wayland"));
    if (kwin.isEmpty()) {
        m_error = QStringLiteral("kwin_wayland cannot be copied");
        return false;
    }
    QProcessEnvironment env = environment();
    env.insert("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1");
    env.insert("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");
    if (!startCompositor(kwin,
            { "--virtual", "--width", QString::number(m_screen.width()), "--height",
                QString::number(m_screen.height()), "--no-lockscreen" },
            env))
        return false;
    if (!run("dbus-update-activation-environment",
            { "DBUS_SYSTEM_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "HOME" })) {
        m_error = QStringLiteral("cannot tell the session bus about the desktop");
        return false;
    }
    // kded holds the tray's watcher, loaded on demand as a Plasma session's start-up does.
    start("kded5", {});
    const bool watcherLoaded = waitUntil(
        [&] {
            return run("gdbus",
                { "call", "--session", "--dest", "org.kde.kded5", "--object-path", "/kded",
                    "--method", "org.kde.kded5.loadModule", "statusnotifierwatcher" });
        },
        30000);
    if (!watcherLoaded) {
        m_error = QStringLiteral("kded did not load the tray's watcher");
        return false;
    }
    start("plasmashell", { "--no-respawn" });
    if (!waitForBusObject(m_watcher, "/StatusNotifierWatcher", 30000)) {
        m_error = QStringLiteral("the panel's tray (StatusNotifierWatcher) did not appear");
        return false;
    }
    return true;
}

// GNOME Shell on a virtual monitor, with its audio and video services. It wants a system bus (a
// private one stands in) and, now and then, hangs at start: it gets a second chance.
bool WaylandSession::startGnome()
{
    if (!startSystemBus()) {
        m_error = QStringLiteral("the stand-in system bus did not start");
        return false;
    }
    start("wireplumber", {});
    const QStringList arguments { "--headless", "--wayland", "--no-x11", "--virtual-monitor",
        QStringLiteral("%1x%2").arg(m_screen.width()).arg(m_screen.height()) };
    for (int attempt = 0; attempt < 2; ++attempt) {
        const size_t before = m_processes.size();
        if (startCompositor(ExternalPrograms::require("gnome-shell"), arguments, environment())
            && waitForBusObject("org.gnome.Shell", "/org/gnome/Shell", 30000)) {
            m_error.clear();
            break;
        }
        if (attempt == 1) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("GNOME Shell did not come up");
            return false;
        }
        // The hung shell and its display go before the second try.
        const pid_t group = m_groups.back();
        if (m_processes.size() > before) {
            ::kill(-group, SIGKILL);
            m_processes.back()->waitForFinished(3000);
            m_processes.pop_back();
            m_groups.pop_back();
        }
        for (const QString &name : QDir(m_runtime).entryList({ "wayland-*" }, QDir::System))
            QFile::remove(m_runtime + "/" + name);
        m_waylandDisplay.clear();
    }
    if (!run("dbus-update-activation-environment",
            { "DBUS_SYSTEM_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "HOME", "LANG" })) {
        m_error = QStringLiteral("cannot tell the session bus about the desktop");
        return false;
    }
    return true;
}

bool WaylandSession::startGnomeRemote(const QString &installed)
{
    m_remote = start(installed, {});
    bool ended = false;
    const bool ready = waitUntil(
        [&] {
            if (!m_remote->canReadLine() && !m_remote->waitForReadyRead(100)) {
                ended = m_remote->state() == QProcess::NotRunning;
                return ended;
            }
            return m_remote->canReadLine() && m_remote->readLine().startsWith("ready");
        },
        30000);
    if (!ready || ended) {
        m_error = QStringLiteral("GNOME's remote helper did not start: ")
            + QString::fromUtf8(m_remote->readAll());
        return false;
    }
    return true;
}

bool WaylandSession::remote(const QStringList &commands) const
{
    if (!m_remote)
        return false;
    for (const QString &command : commands) {
        m_remote->write((command + "\n").toUtf8());
        if (!waitUntil(
                [&] { return m_remote->canReadLine() || m_remote->waitForReadyRead(100); }, 20000))
            return false;
        const QByteArray answer = m_remote->readLine().trimmed();
        if (answer != "ok") {
            qWarning("GNOME's remote helper: %s: %s", qPrintable(command), answer.constData());
            return false;
        }
    }
    return true;
}

bool WaylandSession::startSway()
{
    QFile config(m_home + "/sway.config");
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("output HEADLESS-1 resolution %1x%2 bg #336699 solid_color\n"
                                "bar {\n    tray_output *\n}\n"
                                "xwayland enable\n")
                     .arg(m_screen.width())
                     .arg(m_screen.height())
                     .toUtf8());
    config.close();
    ::chmod(QFile::encodeName(config.fileName()).constData(), 0644);
    QProcessEnvironment env = environment();
    env.insert("WLR_BACKENDS", "headless");
    env.insert("WLR_RENDERER", "pixman");
    env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    if (!startCompositor("sway", { "--config", config.fileName() }, env))
        return false;
    // Services the bus starts (the portal) see the desktop too.
    if (!run("dbus-update-activation-environment",
            { "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_CURRENT_DESKTOP", "SWAYSOCK", "HOME" })) {
        m_error = QStringLiteral("cannot tell the session bus about the desktop");
        return false;
    }
    // The bar's tray watcher is there once the bar runs.
    if (!waitForBusObject(m_watcher, "/StatusNotifierWatcher", 15000)) {
        m_error = QStringLiteral("the bar's tray (StatusNotifierWatcher) did not appear");
        return false;
    }
    return true;
}

// Asking for an object on the session bus starts its service when the bus knows how.
bool WaylandSession::waitForBusObject(
    const QString &service, const QString &path, int timeoutMs) const
{
    return waitUntil(
        [&] {
            return run(
                "gdbus", { "introspect", "--session", "--dest", service, "--object-path", path });
        },
        timeoutMs);
}

void WaylandSession::endAll()
{
    // The last started first: the desktop before its bus. Each leads a process group of what it
    // started; a group is ended even when its leader has gone.
    for (size_t i = m_processes.size(); i-- > 0;) {
        const pid_t group = m_groups[i];
        if (group <= 0)
            continue;
        ::kill(-group, SIGTERM);
        m_processes[i]->waitForFinished(3000);
        ::kill(-group, SIGKILL);
        m_processes[i]->waitForFinished(2000);
    }
    m_groups.clear();
    m_processes.clear();
}

QImage WaylandSession::grabScreen() const
{
    // Outside the user's home, where the program's own files are looked for.
    const QString file = m_base + "/shots/screen.png";
    QFile::remove(file);
    const bool shot = m_desktop == Desktop::Plasma ? run(m_screenshooter, { file })
        : m_desktop == Desktop::Gnome              ? remote({ "shot " + file })
                                                   : run("grim", { file });
    if (!shot)
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

bool WaylandSession::setDesktop(const QImage &picture)
{
    const QString file = m_home + "/desktop.png";
    if (!picture.save(file))
        return false;
    ::chmod(QFile::encodeName(file).constData(), 0644);
    return run("swaymsg", { "output", "*", "bg", file, "stretch" });
}

QString WaylandSession::install(const QString &program)
{
    const QString folder = m_home + "/bin";
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString installed = folder + "/" + QFileInfo(program).fileName();
    QFile::remove(installed);
    if (!QFile::copy(program, installed))
        return {};
    ::chmod(QFile::encodeName(installed).constData(), 0755);
    return installed;
}

bool WaylandSession::pressKey(int code) const
{
    if (m_desktop == Desktop::Gnome)
        return remote({ "key " + QString::number(code) });
    return run(m_pointer,
        { QString::number(m_screen.width()), QString::number(m_screen.height()), "key",
            QString::number(code) });
}

bool WaylandSession::pressChord(const QList<int> &codes) const
{
    QStringList parts;
    for (const int code : codes)
        parts << QString::number(code);
    return m_desktop == Desktop::Plasma
        && run(m_pointer,
            { QString::number(m_screen.width()), QString::number(m_screen.height()), "key",
                parts.join('+') });
}

bool WaylandSession::click(QPoint at) const
{
    if (m_desktop == Desktop::Gnome)
        return remote({ QStringLiteral("move %1 %2").arg(at.x()).arg(at.y()), "press", "release" });
    return run(m_pointer,
        { QString::number(m_screen.width()), QString::number(m_screen.height()), "move",
            QString::number(at.x()), QString::number(at.y()), "press", "release" });
}

bool WaylandSession::drag(const QList<QPoint> &points) const
{
    if (m_desktop == Desktop::Gnome) {
        QStringList commands;
        for (const QPoint &p : points) {
            commands << QStringLiteral("move %1 %2").arg(p.x()).arg(p.y());
            if (commands.size() == 1)
                commands << "press";
        }
        return remote(commands << "release");
    }
    QStringList steps { QString::number(m_screen.width()), QString::number(m_screen.height()) };
    steps << "move" << QString::number(points.first().x()) << QString::number(points.first().y())
          << "press";
    for (const QPoint &p : points.mid(1))
        steps << "move" << QString::number(p.x()) << QString::number(p.y());
    steps << "release";
    return run(m_pointer, steps);
}

// wtype's keyboard is new to the desktop each time: the program gets to know it before the keys.
bool WaylandSession::type(const QString &text) const
{
    return run("wtype", { "-s", "400", text });
}

bool WaylandSession::keys(const QStringList &wtypeArguments) const
{
    return run("wtype", QStringList { "-s", "400" } + wtypeArguments);
}

QStringList WaylandSession::trayItems() const
{
    QByteArray output;
    if (!run("gdbus",
            { "call", "--session", "--dest", m_watcher, "--object-path", "/StatusNotifierWatcher",
                "--method", "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher",
                "RegisteredStatusNotifierItems" },
            &output))
        return {};
    // (<['service/path', ...]>,)
    QStringList items;
    const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    for (auto match = quoted.globalMatch(QString::fromUtf8(output)); match.hasNext();)
        items << match.next().captured(1);
    return items;
}

bool WaylandSession::activateTrayItem(const QString &item) const
{
    const int slash = item.indexOf('/');
    const QString service = slash < 0 ? item : item.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
    return run("gdbus",
        { "call", "--session", "--dest", service, "--object-path", path, "--method",
            "org.kde.StatusNotifierItem.Activate", "0", "0" });
}

// The compositor opens XWayland's display itself and writes its own process id into the display's
// lock file: the display whose lock names a process of this desktop's session is its.
QString WaylandSession::xwaylandDisplay() const
{
    if (m_groups.empty())
        return {};
    const QStringList locks = QDir("/tmp").entryList({ ".X*-lock" }, QDir::Files | QDir::Hidden);
    for (const QString &lock : locks) {
        QFile file("/tmp/" + lock);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The number, space-padded, may end in a null byte.
        const QString pid = QString::number(
            QString::fromLatin1(file.readAll()).remove(QChar(0)).trimmed().toInt());
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the command's closing parenthesis: state, parent, group, session.
        const QString line = QString::fromLatin1(stat.readAll());
        const QStringList fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        for (const int group : m_groups)
            if (fields.size() > 3 && fields.at(3).toInt() == group)
                return ":" + lock.mid(2, lock.size() - 7);
    }
    return {};
}

namespace {

// The node, or the first one below it, that `wanted` accepts; sway's tree holds tiled and
// floating windows apart.
std::optional<QJsonObject> findNode(
    const QJsonObject &node, const std::function<bool(const QJsonObject &)> &wanted)
{
    if (wanted(node))
        return node;
    for (const char *children : { "nodes", "floating_nodes" })
        for (const QJsonValue child : node.value(children).toArray())
            if (auto found = findNode(child.toObject(), wanted))
                return found;
    return std::nullopt;
}

std::optional<QJsonObject> findInSwayTree(
    const WaylandSession &session, const std::function<bool(const QJsonObject &)> &wanted)
{
    QByteArray tree;
    if (!session.run("swaymsg", { "-t", "get_tree" }, &tree))
        return std::nullopt;
    return findNode(QJsonDocument::fromJson(tree).object(), wanted);
}

} // namespace

std::optional<bool> WaylandSession::windowFullScreen(const QString &title) const
{
    const auto window = findInSwayTree(*this, [&](const QJsonObject &node) {
        return node.value("name").toString() == title && node.value("visible").toBool();
    });
    if (!window)
        return std::nullopt;
    return window->value("fullscreen_mode").toInt() != 0;
}

bool WaylandSession::xWindowAcrossScreen(const QString &className) const
{
    // A shown window of that X class, as wide as the screen.
    return findInSwayTree(*this, [&](const QJsonObject &node) {
        const QString nodeClass
            = node.value("window_properties").toObject().value("class").toString();
        return nodeClass.compare(className, Qt::CaseInsensitive) == 0
            && node.value("visible").toBool()
            && node.value("rect").toObject().value("width").toInt() >= m_screen.width();
    }).has_value();
}
