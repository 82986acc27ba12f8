// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Session.h"

#include "ExternalPrograms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Xlib's default handler ends the process on an error; windows vanish while tests look at them.
int ignoreXErrors(Display *, XErrorEvent *)
{
    // Xlib ignores this value. A failed request therefore shows up only in what the call itself
    // returns, which is why the lookups below test each result before using it.
    return 0;
}

// Gives the class half of WM_CLASS, not the instance name. It is empty for a window without the
// property or one already gone, and clientOf() takes that emptiness to mean "not a client".
QString windowClass(Display *display, ::Window window)
{
    XClassHint hint {};
    if (!XGetClassHint(display, window, &hint))
        return {};
    const QString name = QString::fromLocal8Bit(hint.res_class);
    // XGetClassHint allocates both strings, so the unused instance name has to be freed too.
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

// The name as panels and window managers show it: _NET_WM_NAME in UTF-8, else WM_NAME (which a
// program may write in its locale's encoding).
QString windowName(Display *display, ::Window window)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so at most 4096 bytes of the name are read. A property of a
    // type other than UTF8_STRING still gives Success, but with a count of 0, and the code falls
    // through to WM_NAME.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
            False, XInternAtom(display, "UTF8_STRING", False), &actualType, &format, &count,
            &remaining, &data)
            == Success
        && data) {
        const QString name = format == 8 && count > 0
            ? QString::fromUtf8(reinterpret_cast<const char *>(data), int(count))
            : QString();
        XFree(data);
        if (!name.isEmpty())
            return name;
    }
    XTextProperty property {};
    if (!XGetWMName(display, window, &property) || !property.value)
        return {};
    QString name;
    char **list = nullptr;
    int items = 0;
    // A negative result is a failure, while a positive one counts characters that could not be
    // converted; such a partly converted name is still accepted. Only the first string of the list
    // is used.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &items) >= 0 && items > 0) {
        name = QString::fromUtf8(list[0]);
        XFreeStringList(list);
    }
    XFree(property.value);
    return name;
}

// Gives the first listed type without its prefix: _NET_WM_WINDOW_TYPE_DOCK becomes "DOCK". Without
// the property the result is empty.
QString windowType(Display *display, ::Window window)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_ATOM, &actualType, &format,
            &count, &remaining, &data)
            != Success
        || !data)
        return {};
    QString type;
    if (count > 0) {
        // Xlib hands over format-32 data as an array of longs, whatever the size of a long, so
        // reading it as Atom fits.
        char *name = XGetAtomName(display, *reinterpret_cast<Atom *>(data));
        type = QString::fromLatin1(name).remove("_NET_WM_WINDOW_TYPE_");
        XFree(name);
    }
    XFree(data);
    return type;
}

// The client window inside a window-manager frame: the first descendant that has WM_CLASS.
::Window clientOf(Display *display, ::Window window)
{
    // The window itself is tried first, so an unframed client is its own answer. Otherwise the
    // children are searched depth first, and 0 means that nothing below has WM_CLASS or that the
    // window vanished.
    if (!windowClass(display, window).isEmpty())
        return window;
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = clientOf(display, children[i]);
    if (children)
        XFree(children);
    return found;
}

// Walks the tree depth first and appends a window before its descendants. XQueryTree lists
// siblings from bottom to top, so later entries lie higher; findWindow() relies on this order.
void collectWindows(Display *display, ::Window window, QList<X11Session::Window> &out)
{
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes {};
        // Viewable means mapped with all its ancestors mapped, so a hidden window is left out
        // together with everything inside it.
        if (!XGetWindowAttributes(display, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        int x = 0, y = 0;
        ::Window ignored;
        // The attributes hold a position relative to the parent; translating the window's own
        // origin gives screen coordinates at any depth.
        XTranslateCoordinates(
            display, children[i], DefaultRootWindow(display), 0, 0, &x, &y, &ignored);
        const ::Window client = clientOf(display, children[i]);
        X11Session::Window info;
        // Without a client inside, the entry describes the bare window, with empty name, class and
        // type. With one, the id is the client's, so messages and property reads go to the
        // program's window and not to the frame.
        info.id = client ? client : children[i];
        info.name = client ? windowName(display, client) : QString();
        info.className = client ? windowClass(display, client) : QString();
        info.type = client ? windowType(display, client) : QString();
        info.overrideRedirect = attributes.override_redirect;
        info.frame = QRect(x, y, attributes.width, attributes.height);
        if (client && client != children[i]) {
            XWindowAttributes inner {};
            XGetWindowAttributes(display, client, &inner);
            int cx = 0, cy = 0;
            XTranslateCoordinates(
                display, client, DefaultRootWindow(display), 0, 0, &cx, &cy, &ignored);
            info.geometry = QRect(cx, cy, inner.width, inner.height);
        } else {
            info.geometry = QRect(x, y, attributes.width, attributes.height);
        }
        // A client inside a frame is listed once, with its frame.
        const bool listed = std::any_of(
            out.cbegin(), out.cend(), [&](const X11Session::Window &w) { return w.id == info.id; });
        // For a frame F around client C, F comes first and is stored with C's id. The recursion
        // below then reaches C, finds the same id and drops it, so the entry that knows the frame
        // is the one kept.
        if (!listed)
            out.append(info);
        // Docks (the tray panel) hold embedded windows of other programs.
        collectWindows(display, children[i], out);
    }
    if (children)
        XFree(children);
}

} // namespace

// Asks the process to end, then kills it if it has not done so within graceMs, so a call can block
// for up to twice that time. A null or already ended process counts as success, which lets the
// destructor call this for helpers that were never started.
bool endProcess(QProcess *process, int graceMs)
{
    if (!process || process->state() == QProcess::NotRunning)
        return true;
    process->terminate();
    if (process->waitForFinished(graceMs))
        return true;
    process->kill();
    return process->waitForFinished(graceMs);
}

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0.
// A slow condition can stretch the wait beyond timeoutMs, since the clock is looked at only
// between tests.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Handling events here keeps this process's own windows and QProcess notifications moving
        // while a test waits; the sleep keeps the loop from using a whole processor core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

// Each step needs the ones before it, and a failure stores m_error and returns. The object still
// counts as constructed then, so the destructor runs and ends whatever had been started.
X11Session::X11Session(Options options) : m_options(options)
{
    // The handler holds for the whole process, not for one connection, and is set before
    // startServer() opens the display.
    XSetErrorHandler(ignoreXErrors);
    QTemporaryDir runtime(QDir::tempPath() + "/tavrin-e2e-XXXXXX");
    // The QTemporaryDir object ends with this constructor while the folder must last as long as
    // the session, so the destructor removes it instead.
    runtime.setAutoRemove(false);
    m_runtimeDir = runtime.path();
    // environment() hands this folder out as XDG_RUNTIME_DIR, which is expected to be open to its
    // owner alone.
    QFile::setPermissions(m_runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!startServer())
        return;
    if (m_options.largestScreen.isValid() && !setScreenSize(m_options.screen)) {
        m_error = "xrandr could not size the screen";
        return;
    }
    // These desktops bring their own bus, window manager and panel, so the steps below are skipped
    // for them. A precise error that startPanelDesktop() left is kept; the general one only fills
    // an empty m_error.
    if (hostsStatusNotifiers()) {
        if (!startPanelDesktop() && m_error.isEmpty())
            m_error = "the desktop did not start";
        return;
    }
    // The bus comes before the window manager and the tray because both get their variables from
    // environment(), which reads m_busAddress at the moment they start.
    if (m_options.sessionBus && !startSessionBus())
        return;
    if (m_options.desktop == Desktop::TwoMonitors && !splitIntoTwoMonitors()) {
        m_error = "xrandr could not split the screen into two monitors";
        return;
    }
    // A window manager with a tray of its own must find the tray taken.
    const bool trayFirst = m_options.desktop == Desktop::Fluxbox;
    if (trayFirst && m_options.tray && !startTray()) {
        m_error = "the tray host did not start";
        return;
    }
    if (m_options.windowManager)
        startWindowManager();
    if (!trayFirst && m_options.tray && !startTray())
        m_error = "the tray host did not start";
}

// An unset or unknown name leaves the default options as they are.
X11Session::Options X11Session::optionsFromEnvironment()
{
    Options options;
    const QByteArray name = qgetenv("TAVRIN_E2E_DESKTOP");
    if (name == "compositor")
        options.desktop = Desktop::OpenboxWithCompositor;
    else if (name == "fluxbox")
        options.desktop = Desktop::Fluxbox;
    else if (name == "xfce")
        options.desktop = Desktop::Xfce;
    else if (name == "mate")
        options.desktop = Desktop::Mate;
    else if (name == "lxqt")
        options.desktop = Desktop::Lxqt;
    else if (name == "kde")
        options.desktop = Desktop::Kde;
    else if (name == "two-monitors") {
        options.desktop = Desktop::TwoMonitors;
        // Twice the usual width, so that splitIntoTwoMonitors() gets two halves of 1280x800.
        options.screen = QSize(2560, 800);
    }
    return options;
}

void X11Session::startWindowManager()
{
    // A window manager takes the WM_S0 selection once it manages screen 0, so an owner shows that
    // it is at work and not merely that its process exists.
    const auto managed = [&] {
        return XGetSelectionOwner(m_connection, XInternAtom(m_connection, "WM_S0", False)) != 0;
    };
    if (m_options.desktop == Desktop::Fluxbox) {
        // Its configuration goes to a home of its own, inside the session's folder.
        QProcessEnvironment env = environment();
        env.insert("HOME", m_runtimeDir);
        // Started by hand because startHelper() passes environment() on unchanged, and here HOME
        // has to differ.
        m_windowManager = std::make_unique<QProcess>();
        m_windowManager->setProcessEnvironment(env);
        m_windowManager->setStandardOutputFile(QProcess::nullDevice());
        m_windowManager->setStandardErrorFile(QProcess::nullDevice());
        m_windowManager->start(ExternalPrograms::require("fluxbox"), {});
    } else {
        m_windowManager = startHelper("openbox", { "--sm-disable" });
    }
    waitUntil(managed);
    if (m_options.desktop == Desktop::OpenboxWithCompositor)
        startCompositor();
}

// A compositing manager owns this selection while it runs, so the test also notices one that
// startCompositor() did not start.
bool X11Session::compositorRunning() const
{
    return XGetSelectionOwner(m_connection, XInternAtom(m_connection, "_NET_WM_CM_S0", False)) != 0;
}

bool X11Session::startCompositor()
{
    m_compositor = startHelper(
        "picom", { "--backend", "xrender", "--fading", "--shadow", "--inactive-dim", "0.4" });
    return waitUntil([&] { return compositorRunning(); });
}

bool X11Session::stopCompositor()
{
    endProcess(m_compositor.get());
    // setDesktop() takes a set m_compositor as a sign that compositing is on, so the pointer must
    // be cleared along with the process. The server drops the selection when its owner
    // disconnects, which ends the wait below.
    m_compositor.reset();
    return waitUntil([&] { return !compositorRunning(); });
}

bool X11Session::splitIntoTwoMonitors()
{
    // A 2560x800 screen gives "1280/338x800/211+0+0" for LEFT and "1280/338x800/211+1280+0" for
    // RIGHT: pixels, then millimetres, then the offset. The one output goes to LEFT, so RIGHT is
    // made with "none".
    const int half = m_options.screen.width() / 2, height = m_options.screen.height();
    const QString geometry = QStringLiteral("%1/338x%2/211+%3+0");
    return run("xrandr",
               { "--setmonitor", "LEFT", geometry.arg(half).arg(height).arg(0), "screen" })
        && run("xrandr",
            { "--setmonitor", "RIGHT", geometry.arg(half).arg(height).arg(half), "none" });
}

bool X11Session::setScreenSize(QSize size)
{
    // The mode is named after its size, such as "1280x800", so asking for the same size again
    // finds the mode made earlier. The zeros stand in for clock and sync timings, which a virtual
    // screen does not need.
    const QString mode = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QString width = QString::number(size.width()), height = QString::number(size.height());
    // A mode made before is there already: only the last step must succeed.
    run("xrandr", { "--newmode", mode, "0", width, "0", "0", "0", height, "0", "0", "0" });
    run("xrandr", { "--addmode", "screen", mode });
    if (!run("xrandr", { "--fb", mode, "--output", "screen", "--mode", mode }))
        return false;
    // grabScreen() and showSlideShow() take the size from the options, so it must follow the real
    // screen.
    m_options.screen = size;
    return waitUntil([&] { return rootSize() == size; });
}

bool X11Session::setMonitors(const QList<QRect> &monitors)
{
    // The names are taken out of the member before the deletions, so afterwards it holds only
    // monitors this call has made. An empty list therefore just removes the earlier ones.
    for (const QString &name : std::exchange(m_monitorNames, {}))
        run("xrandr", { "--delmonitor", name });
    for (int i = 0; i < monitors.size(); ++i) {
        // xrandr wants millimetres beside the pixels. 254/960 is 25.4 mm for 96 pixels, rounded
        // down: 1920x1080 becomes "1920/508x1080/285".
        const QRect &area = monitors[i];
        const QString name = QStringLiteral("MONITOR%1").arg(i);
        // The main monitor's name is marked with a star.
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(area.width())
                                     .arg(area.width() * 254 / 960)
                                     .arg(area.height())
                                     .arg(area.height() * 254 / 960)
                                     .arg(area.x())
                                     .arg(area.y());
        if (!run("xrandr",
                { "--setmonitor", (i == 0 ? "*" : "") + name, geometry,
                    i == 0 ? "screen" : "none" }))
            return false;
        // Stored without the star, as --delmonitor needs it, and only after success. If a later
        // monitor fails, the ones already made are still known to the next call.
        m_monitorNames << name;
    }
    return true;
}

QSize X11Session::rootSize() const
{
    XWindowAttributes root {};
    XGetWindowAttributes(m_connection, DefaultRootWindow(m_connection), &root);
    return QSize(root.width, root.height);
}

X11Session::~X11Session()
{
    // The panel and the window manager go before the bus they talk over.
    while (!m_desktopPrograms.empty()) {
        endProcess(m_desktopPrograms.back().get());
        m_desktopPrograms.pop_back();
    }
    endProcess(m_compositor.get());
    endProcess(m_tray.get());
    endProcess(m_windowManager.get());
    // The connection closes before the server ends, because Xlib ends the whole process when a
    // server vanishes under an open connection.
    if (m_connection)
        XCloseDisplay(m_connection);
    endProcess(m_server.get());
    // Last, since the programs ended above may write into this folder for as long as they run.
    QDir(m_runtimeDir).removeRecursively();
}

bool X11Session::startServer()
{
    // Xvfb picks a free display itself and writes its number to fd 3: parallel runs never collide.
    const QString numberFile = m_runtimeDir + "/display";
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The larger of each dimension is taken, as the screen cannot later grow beyond the size Xvfb
    // starts with: 1920x600 and 1280x800 give 1920x800. An unset largestScreen of -1x-1 simply
    // yields the wanted screen.
    const QSize largest = m_options.largestScreen.expandedTo(m_options.screen);
    const QString size = QStringLiteral("%1x%2x%3")
                             .arg(largest.width())
                             .arg(largest.height())
                             .arg(m_options.depth);
    const QString xvfb = ExternalPrograms::require("Xvfb");
    if (xvfb.isEmpty()) {
        m_error = "Xvfb is not installed";
        return false;
    }
    // The shell is there to open fd 3 on the number file. With exec, Xvfb replaces the shell and
    // keeps its process id, so endProcess() reaches the server itself. -noreset keeps the server's
    // state when its last client leaves.
    m_server->start(ExternalPrograms::require("sh"),
        { "-c",
            QStringLiteral("exec '%4' -displayfd 3 -screen 0 %1 -nolisten tcp -noreset %2 3>'%3'")
                .arg(size, m_options.serverArguments.join(' '), numberFile, xvfb) });
    // The closing newline shows that the number is complete; without this test a half-written "9"
    // of "99" could be taken for the display.
    const bool numbered = waitUntil([&] {
        QFile file(numberFile);
        return file.open(QIODevice::ReadOnly) && file.readAll().endsWith('\n');
    });
    QFile file(numberFile);
    file.open(QIODevice::ReadOnly);
    m_display = ":" + QString::fromLatin1(file.readAll().trimmed());
    if (!numbered || m_display == ":") {
        m_error = "Xvfb did not start";
        return false;
    }
    // The number can be there before a connection succeeds, so opening is retried; the condition
    // itself stores the connection it gets.
    waitUntil(
        [&] { return (m_connection = XOpenDisplay(m_display.toLatin1().constData())) != nullptr; });
    if (!m_connection) {
        m_error = "cannot connect to Xvfb on " + m_display;
        return false;
    }
    return true;
}

// Returns without waiting for the program to be ready, so callers wait for a sign of it
// themselves. The caller must keep the pointer, because destroying a QProcess kills its program.
std::unique_ptr<QProcess> X11Session::startHelper(
    const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(ExternalPrograms::require(program), arguments);
    return process;
}

bool X11Session::startTray()
{
    // findWindow() sees only viewable windows, so a match means that the panel is on the screen
    // and not just created.
    const auto panelShown
        = [&] { return findWindow([](const Window &w) { return w.name == "panel"; }).has_value(); };
    // On a loaded machine the tray host occasionally fails to claim the tray; a second start does.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Clears a tray host left from an earlier call or a failed attempt, so that two never
        // compete for the tray. Three attempts of 5 seconds make about 15 seconds at worst.
        stopTray();
        m_tray = startHelper("trayer",
            { "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
                "--SetDockType", "true" });
        if (waitUntil(panelShown, 5000))
            return true;
    }
    return false;
}

void X11Session::stopTray()
{
    endProcess(m_tray.get());
    m_tray.reset();
}

// Built anew from the current members on each call, so a program sees the display, bus and options
// as they stood when it was started.
QProcessEnvironment X11Session::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", m_runtimeDir);
    // The program's own configuration folder, to see that it writes nothing there.
    env.insert("XDG_CONFIG_HOME", m_runtimeDir + "/config");
    if (m_busAddress.isEmpty()) {
        // No session bus: Qt then uses the XEmbed tray that trayer hosts, and starts no bus
        // daemon.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    } else {
        // The desktop's own bus, and a home of its own for the desktop's settings.
        env.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
        env.insert("HOME", m_runtimeDir + "/home");
        env.insert("XDG_DATA_HOME", m_runtimeDir + "/data");
        env.insert("XDG_CACHE_HOME", m_runtimeDir + "/cache");
    }
    // Keeps programs off the Wayland desktop the tests may be started from. Any inherited scale
    // factor goes as well, so that only the session's own option below can set one.
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_SCALE_FACTOR");
    // The program's texts as written, whatever the developer's own language; a test of another
    // language sets it for the program.
    env.insert("LANG", "C.UTF-8");
    // These take precedence over LANG, so one inherited from the developer would undo the setting
    // above.
    for (const char *override : { "LC_ALL", "LC_MESSAGES", "LANGUAGE" })
        env.remove(override);
    if (m_options.scaleFactor != 1)
        env.insert("QT_SCALE_FACTOR", QString::number(m_options.scaleFactor));
    return env;
}

QImage X11Session::grabScreen() const
{
    const ::Window root = DefaultRootWindow(m_connection);
    // The X server refuses an area that reaches beyond the root window, so m_options.screen must
    // not exceed the real screen. On failure the picture returned is null.
    XImage *image = XGetImage(m_connection, root, 0, 0, m_options.screen.width(),
        m_options.screen.height(), AllPlanes, ZPixmap);
    if (!image)
        return {};
    // A QImage built on foreign memory only points at it. copy() gives the result pixels of its
    // own before XDestroyImage frees these.
    QImage copy = QImage(reinterpret_cast<const uchar *>(image->data), image->width, image->height,
        image->bytes_per_line, QImage::Format_RGB32)
                      .copy();
    XDestroyImage(image);
    return copy;
}

void X11Session::setDesktop(const QImage &picture)
{
    if (m_compositor
        || XGetSelectionOwner(m_connection, XInternAtom(m_connection, "_NET_WM_CM_S0", False))) {
        // A compositing manager paints the root from the desktop picture's pixmap property,
        // which a desktop-picture tool sets; the screen shows it a frame later.
        const QString file = m_runtimeDir + "/desktop.png";
        picture.save(file);
        run("feh", { "--no-fehbg", "--bg-center", file });
        const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
        // A sample of 40x40 pixels near the top middle, at x 640 and y 10 for a 1280 wide picture.
        // The same rectangle is compared on the screen, which matches for a picture of the
        // screen's size. After 5 seconds the method returns either way.
        const QRect probe(picture.width() / 2, 10, 40, 40);
        waitUntil([&] { return grabScreen().copy(probe) == expected.copy(probe); }, 5000);
        return;
    }
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int screen = DefaultScreen(m_connection);
    const ::Window root = DefaultRootWindow(m_connection);
    const Pixmap pixmap = XCreatePixmap(m_connection, root, rgb.width(), rgb.height(), 24);
    // The XImage borrows the pixels of rgb, so rgb must stay alive and unchanged until XPutImage
    // has sent them.
    XImage *image = XCreateImage(m_connection, DefaultVisual(m_connection, screen), 24, ZPixmap, 0,
        const_cast<char *>(reinterpret_cast<const char *>(rgb.constBits())), rgb.width(),
        rgb.height(), 32, rgb.bytesPerLine());
    const GC gc = XCreateGC(m_connection, pixmap, 0, nullptr);
    XPutImage(m_connection, pixmap, gc, image, 0, 0, 0, 0, rgb.width(), rgb.height());
    XSetWindowBackgroundPixmap(m_connection, root, pixmap);
    // A new background pixmap is not drawn by itself; clearing the window paints it.
    XClearWindow(m_connection, root);
    XFreeGC(m_connection, gc);
    // XDestroyImage would free the pixel buffer, which belongs to rgb, so it is detached first.
    image->data = nullptr;
    XDestroyImage(image);
    // The server keeps the background for the root window, so this reference can go at once.
    XFreePixmap(m_connection, pixmap);
    XSync(m_connection, False);
}

QList<X11Session::Window> X11Session::windows() const
{
    QList<Window> out;
    collectWindows(m_connection, DefaultRootWindow(m_connection), out);
    return out;
}

std::optional<X11Session::Window> X11Session::findWindow(
    const std::function<bool(const Window &)> &match) const
{
    const QList<Window> all = windows();
    // Goes backwards through the list, so the topmost match wins, and a window inside another is
    // tried before the one around it.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (match(*it))
            return *it;
    }
    return std::nullopt;
}

std::optional<QRect> X11Session::trayIcon(const QString &className, int timeoutMs) const
{
    // The tray host moves an icon just after embedding it: take it once two looks agree.
    const auto find = [&]() -> std::optional<QRect> {
        // The class alone would also match the program's ordinary windows, so the width limit
        // picks out the small icon. A window still at the screen's corner does not count yet.
        const auto icon = findWindow([&](const Window &w) {
            return w.className.compare(className, Qt::CaseInsensitive) == 0
                && w.geometry.width() < 64 && w.geometry.topLeft() != QPoint(0, 0)
                && !w.overrideRedirect;
        });
        return icon ? std::optional<QRect>(icon->geometry) : std::nullopt;
    };
    std::optional<QRect> previous, current;
    waitUntil(
        [&] {
            // The first look has nothing to compare with, so a result takes at least two looks,
            // 200 ms or more apart. An icon seen at x 1200 and then at 1176 is looked at again
            // until the place repeats.
            previous = current;
            current = find();
            if (current && previous == current)
                return true;
            QThread::msleep(200);
            return false;
        },
        timeoutMs);
    return current && previous == current ? current : std::nullopt;
}

// The title serves as file name, window title and search key, so it must be fit for a file name
// and differ from other windows' titles. The caller owns the viewer, and the window lasts only as
// long as that process.
std::optional<X11Session::Window> X11Session::showOtherWindow(
    QProcess &viewer, const QString &title, const QRect &geometry) const
{
    const QString file = m_runtimeDir + "/" + title + ".png";
    QImage plain(geometry.size(), QImage::Format_RGB32);
    plain.fill(Qt::darkCyan);
    plain.save(file);
    viewer.setProcessEnvironment(environment());
    viewer.start(ExternalPrograms::require("feh"),
        { "--title", title, "--geometry",
            QStringLiteral("%1x%2+%3+%4")
                .arg(geometry.width())
                .arg(geometry.height())
                .arg(geometry.x())
                .arg(geometry.y()),
            file });
    return activateWhenShown([&](const Window &window) { return window.name == title; });
}

// This only asks; whether the window manager complied is seen through windowStates().
void X11Session::askFullScreen(unsigned long id) const
{
    tellWindowManager(id, "_NET_WM_STATE",
        { 1, long(XInternAtom(m_connection, "_NET_WM_STATE_FULLSCREEN", False)), 0,
            1 }); // add it, as a normal program
}

void X11Session::tellWindowManager(
    unsigned long id, const char *message, const std::array<long, 4> &data) const
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(m_connection, message, False);
    event.xclient.format = 32;
    for (size_t i = 0; i < data.size(); ++i)
        event.xclient.data.l[i] = data[i];
    // The event goes to the root window with the masks a window manager listens on, while
    // event.xclient.window names the window meant.
    XSendEvent(m_connection, DefaultRootWindow(m_connection), False,
        SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // XSendEvent only queues the request in this process; without the flush it could wait there
    // until a later call.
    XFlush(m_connection);
}

// Without a monitor, feh opens full-screen at once. With one, it opens at half size in the middle
// of it: a 1280x800 monitor at 1280,0 gives "640x400+1600+200", which lies wholly on that monitor
// before full screen is asked for.
std::optional<X11Session::Window> X11Session::showSlideShow(
    QProcess &viewer, const QList<QColor> &pages, const QRect &monitor) const
{
    QStringList arguments { "--title", "show" };
    // On a given monitor: shown there first, then made full-screen, which the window manager
    // does on the monitor the window is on.
    if (monitor.isEmpty())
        arguments << "--fullscreen";
    else
        arguments << "--geometry"
                  << QStringLiteral("%1x%2+%3+%4")
                         .arg(monitor.width() / 2)
                         .arg(monitor.height() / 2)
                         .arg(monitor.x() + monitor.width() / 4)
                         .arg(monitor.y() + monitor.height() / 4);
    // Pages of exactly the target's size fill it without scaling or borders.
    const QSize size = monitor.isEmpty() ? m_options.screen : monitor.size();
    for (int i = 0; i < pages.size(); ++i) {
        const QString file = QStringLiteral("%1/page-%2.png").arg(m_runtimeDir).arg(i);
        QImage page(size, QImage::Format_RGB32);
        page.fill(pages.at(i));
        page.save(file);
        arguments << file;
    }
    viewer.setProcessEnvironment(environment());
    viewer.start(ExternalPrograms::require("feh"), arguments);
    const auto fullScreen = [&](const Window &window) {
        return window.name == "show" && windowStates(window.id).contains("FULLSCREEN");
    };
    if (!monitor.isEmpty()) {
        const auto shown
            = activateWhenShown([&](const Window &window) { return window.name == "show"; });
        if (!shown)
            return std::nullopt;
        askFullScreen(shown->id);
        if (!waitUntil([&] { return findWindow(fullScreen).has_value(); }))
            return std::nullopt;
    }
    // The window is looked up again, so the geometry returned is the full-screen one and not that
    // of the small window.
    return activateWhenShown(fullScreen);
}

std::optional<X11Session::Window> X11Session::activateWhenShown(
    const std::function<bool(const Window &)> &match, int timeoutMs) const
{
    std::optional<Window> shown;
    waitUntil(
        [&] {
            shown = findWindow(match);
            return shown.has_value();
        },
        timeoutMs);
    if (!shown)
        return std::nullopt;
    xdotool({ "windowactivate", "--sync", QString::number(shown->id) });
    // xdotool's result is not relied on; the window counts as active only once the window manager
    // names it in _NET_ACTIVE_WINDOW. The returned data was read before the activation.
    if (!waitUntil([&] { return activeWindow() == shown->id; }))
        return std::nullopt;
    return shown;
}

bool X11Session::xdotool(const QStringList &arguments) const
{
    return run("xdotool", arguments);
}

QImage X11Session::clipboardPicture(int timeoutMs) const
{
    QByteArray png;
    waitUntil(
        [&] {
            // The program may not have offered its picture yet, so xclip is run again until real
            // PNG data arrives and not merely a successful exit.
            return run("xclip", { "-selection", "clipboard", "-t", "image/png", "-o" }, &png)
                && png.startsWith("\x89PNG");
        },
        timeoutMs);
    // RGB32 is also the format of grabScreen(), so the two can be compared directly. If no picture
    // came, the result is a null image.
    return QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
}

// Blocks for up to 30 seconds and succeeds only on a normal exit with code 0. The output is filled
// in even when the program reports failure, but left untouched if it did not finish or did not
// start.
bool X11Session::run(const QString &program, const QStringList &arguments, QByteArray *output) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(ExternalPrograms::require(program), arguments);
    if (!process.waitForFinished(30000)) {
        endProcess(&process);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void X11Session::closeWindow(unsigned long id) const
{
    // What a task bar or a window manager's close box sends (a pager or task bar's source
    // indication): the program may still refuse.
    tellWindowManager(id, "_NET_CLOSE_WINDOW", { CurrentTime, 2, 0, 0 });
    // Waits until the server has handled the message, not until the window is gone.
    XSync(m_connection, False);
}

unsigned long X11Session::inputFocus() const
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_connection, &focus, &revert);
    // PointerRoot means that the focus follows the pointer and is not a window, so it is reported
    // as 0, like no focus at all.
    return focus == PointerRoot ? 0 : focus;
}

// This is the window manager's own account of the active window, which can differ from the focus
// the server reports through inputFocus(). It is 0 when the property is missing or empty.
unsigned long X11Session::activeWindow() const
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    const Atom property = XInternAtom(m_connection, "_NET_ACTIVE_WINDOW", False);
    if (XGetWindowProperty(m_connection, DefaultRootWindow(m_connection), property, 0, 1, False,
            XA_WINDOW, &actualType, &format, &count, &remaining, &data)
            != Success
        || !data)
        return 0;
    const unsigned long window = count > 0 ? *reinterpret_cast<::Window *>(data) : 0;
    XFree(data);
    return window;
}

// Gives the states without their prefix, so _NET_WM_STATE_FULLSCREEN is found as "FULLSCREEN". The
// list is empty for a window with no states as well as for one that has vanished, and at most 32
// are read.
QStringList X11Session::windowStates(unsigned long id) const
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    const Atom property = XInternAtom(m_connection, "_NET_WM_STATE", False);
    QStringList states;
    if (XGetWindowProperty(m_connection, id, property, 0, 32, False, XA_ATOM, &actualType, &format,
            &count, &remaining, &data)
            != Success
        || !data)
        return states;
    for (unsigned long i = 0; i < count; ++i) {
        char *name = XGetAtomName(m_connection, reinterpret_cast<Atom *>(data)[i]);
        states << QString::fromLatin1(name).remove("_NET_WM_STATE_");
        XFree(name);
    }
    XFree(data);
    return states;
}
