// SPDX-License-Identifier: GPL-3.0-or-later
// Switching on as a user sees it, from outside the program: an XTest click on the tray icon (or
// the start of a second `tavrin`, as a key bound to it does) until the tool window is painted on
// the screen, polled through MIT-SHM, and the frozen picture painted. The program, started with
// TAVRIN_TRACE, writes when each stage happens on the same clock, which splits the wait into its
// parts (and tells when the frozen picture, which looks like the desktop, was painted). Switch-ons
// shortly after switching off, and after rests of 40 seconds and of minutes; the program's memory
// while off, its own and its pixmaps in the X server.
#include "Outside.h"

#include "ProcessReadings.h"

#include "ExternalPrograms.h"
#include "Samples.h"
#include "TavrinProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

extern char **environ;

namespace {

// Pixels of a screen area read through shared memory, and clicks sent through XTest.
class Probe
{
public:
    Probe(const QString &display, const QRect &area) : m_area(area)
    {
        m_display = XOpenDisplay(display.toLocal8Bit().constData());
        const int screen = DefaultScreen(m_display);
        m_image = XShmCreateImage(m_display, DefaultVisual(m_display, screen),
            DefaultDepth(m_display, screen), ZPixmap, nullptr, &m_segment, area.width(),
            area.height());
        m_segment.shmid = shmget(
            IPC_PRIVATE, size_t(m_image->bytes_per_line) * area.height(), IPC_CREAT | 0600);
        m_segment.shmaddr = m_image->data = static_cast<char *>(shmat(m_segment.shmid, nullptr, 0));
        XShmAttach(m_display, &m_segment);
        XSync(m_display, False);
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
    }
    ~Probe()
    {
        XShmDetach(m_display, &m_segment);
        m_image->data = nullptr;
        XDestroyImage(m_image);
        shmdt(m_segment.shmaddr);
        XCloseDisplay(m_display);
    }

    QRgb pixel(QPoint screenPoint) const
    {
        const QPoint p = screenPoint - m_area.topLeft();
        return reinterpret_cast<const QRgb *>(
                   m_image->data + p.y() * m_image->bytes_per_line)[p.x()]
            | 0xff000000u;
    }

    // How many of the points show something other than the desktop.
    int changed(const QList<QPoint> &points, const QImage &desktop)
    {
        grab();
        int count = 0;
        for (const QPoint &p : points)
            count += pixel(p) != (desktop.pixel(p) | 0xff000000u);
        return count;
    }

    // What the X server holds in pixmaps for the client of this process.
    double pixmapMegabytes(qint64 pid)
    {
        XResClientIdSpec every { None, XRES_CLIENT_ID_PID_MASK };
        long count = 0;
        XResClientIdValue *ids = nullptr;
        if (XResQueryClientIds(m_display, 1, &every, &count, &ids) != Success)
            return -1;
        unsigned long bytes = 0;
        bool found = false;
        for (long i = 0; i < count; ++i) {
            if (XResGetClientPid(&ids[i]) != pid)
                continue;
            unsigned long clientBytes = 0;
            found = XResQueryClientPixmapBytes(m_display, ids[i].spec.client, &clientBytes);
            bytes += clientBytes;
        }
        XResClientIdsDestroy(count, ids);
        return found ? bytes / 1048576.0 : -1;
    }

    void moveTo(QPoint at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), 0);
        XSync(m_display, False);
    }

    // A stroke of the pen along the points.
    void drag(const QList<QPoint> &points)
    {
        moveTo(points.first());
        XTestFakeButtonEvent(m_display, 1, True, 0);
        for (const QPoint &at : points)
            XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XSync(m_display, False);
    }

    void key(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        XFlush(m_display);
    }

    // Whether every point shows what the picture has there.
    bool shows(const QList<QPoint> &points, const QImage &picture)
    {
        grab();
        return std::all_of(points.begin(), points.end(),
            [&](QPoint p) { return pixel(p) == (picture.pixel(p) | 0xff000000u); });
    }

    // Whether every point shows the colour.
    bool showsColour(const QList<QPoint> &points, QRgb colour)
    {
        grab();
        return std::all_of(points.begin(), points.end(),
            [&](QPoint p) { return pixel(p) == (colour | 0xff000000u); });
    }

    Display *display() const { return m_display; }

    void click()
    {
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
    }

    // The area's pixels, read now.
    void grab()
    {
        XShmGetImage(
            m_display, DefaultRootWindow(m_display), m_image, m_area.x(), m_area.y(), AllPlanes);
    }

private:
    Display *m_display = nullptr;
    XShmSegmentInfo m_segment {};
    XImage *m_image = nullptr;
    QRect m_area;
};

// A row across the tool window's client area, which opens with its frame at 10, 10: one row only,
// so that polling it costs the X server little.
constexpr int probeRow = 75;
const QList<QPoint> toolWindowPoints { { 60, probeRow }, { 100, probeRow }, { 150, probeRow },
    { 200, probeRow }, { 240, probeRow } };

// A row in the upper middle of the screen, away from the tool window, the hint and the pointer:
// where a change of the whole screen is looked for.
QRect wholeScreenRow(QSize size)
{
    return QRect(size.width() / 2 - 200, size.height() / 3, 400, 1);
}

// The points of that row looked at: its two ends and its middle.
QList<QPoint> wholeScreenPoints(const QRect &row)
{
    return { row.topLeft(), row.center(), row.topRight() };
}

// A colour, from `start` on, that the desktop has at none of the points.
QRgb colourAbsentAt(const QImage &desktop, const QList<QPoint> &points, QRgb start)
{
    QRgb colour = start & 0xffffffu;
    while (std::any_of(points.begin(), points.end(),
        [&](QPoint p) { return (desktop.pixel(p) & 0xffffffu) == colour; }))
        colour = (colour + 0x404040u) & 0xffffffu;
    return colour;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const double deadline = nowMs() + timeoutMs;
    while (nowMs() < deadline) {
        if (condition())
            return true;
        // Often enough to see a frame within a quarter of a millisecond, seldom enough to leave
        // the machine's two cores to the server, the window manager and the program.
        QThread::usleep(250);
    }
    return false;
}

} // namespace

struct OutsideBench::Desktop
{
    Desktop(QSize size, const QImage &picture, bool compositor)
        : desktop(picture), session(optionsFor(size, compositor))
    {
        if (!session.isReady())
            return;
        session.setDesktop(desktop);
        tavrin = std::make_unique<TavrinProcess>(
            session, true, QStringLiteral(TAVRIN_BINARY), QStringList { "TAVRIN_TRACE=1" });
        probe = std::make_unique<Probe>(session.display(), QRect(0, probeRow, 300, 1));
    }
    static X11Session::Options optionsFor(QSize size, bool compositor)
    {
        X11Session::Options options;
        options.screen = size;
        if (compositor)
            options.desktop = X11Session::Desktop::OpenboxWithCompositor;
        return options;
    }

    bool toolWindowPainted() { return probe->changed(toolWindowPoints, desktop) >= 4; }
    bool off() { return probe->changed(toolWindowPoints, desktop) == 0; }
    QString pid() const { return QString::number(tavrin->pid()); }

    // One switch-on, timed from `start` (which sends the request) to the tool window seen and the
    // frozen picture painted.
    void switchOn(const std::function<void()> &start, Samples &seen, QMap<QString, Samples> &parts)
    {
        if (!waitFor([this] { return off(); }, 5000))
            return;
        // The pointer rests on the icon before the button goes down, as a hand's does, and no
        // click comes within a double click's time of the previous one.
        probe->moveTo(tavrin->trayIcon().center());
        QThread::msleep(700);
        QCoreApplication::processEvents();
        tavrin->errorOutput();
        const double t0 = nowMs();
        start();
        if (!waitFor([this] { return toolWindowPainted(); }, 5000))
            return;
        const double toolSeen = nowMs() - t0;
        QThread::msleep(50);
        QCoreApplication::processEvents();
        const auto stages = stagesAfter(tavrin->errorOutput(), t0);
        for (auto it = stages.begin(); it != stages.end(); ++it)
            parts[it.key()].add(it.value());
        // Held by the X server, the frozen picture shows as its window is mapped, before the
        // program is told so; else once the program painted it.
        const QString pictureShown = stages.contains(QStringLiteral("picture-shown"))
            ? QStringLiteral("picture-shown")
            : QStringLiteral("drawing-painted");
        seen.add(std::max(toolSeen, stages.value(pictureShown, 0)));
    }
    void clickTray() { probe->click(); }
    // Started as a key daemon starts it: spawned without copying this big process first.
    void startAgain()
    {
        char *arguments[] = { const_cast<char *>(TAVRIN_BINARY), nullptr };
        pid_t child = 0;
        if (posix_spawn(&child, TAVRIN_BINARY, nullptr, nullptr, arguments, environ) == 0)
            started.push_back(child);
    }
    ~Desktop()
    {
        for (const pid_t child : started)
            waitpid(child, nullptr, 0);
    }
    void switchOff()
    {
        QThread::msleep(700);
        probe->click();
        waitFor([this] { return off(); }, 5000);
        offAt = nowMs();
    }
    // Resident memory and pixmaps, in MB.
    std::pair<double, double> memory()
    {
        return { residentMegabytes(pid()), probe->pixmapMegabytes(tavrin->pid()) };
    }

    QImage desktop;
    X11Session session;
    std::unique_ptr<TavrinProcess> tavrin;
    std::unique_ptr<Probe> probe;
    double offAt = 0;
    std::vector<pid_t> started;
};

OutsideBench::OutsideBench(QSize size, const QImage &desktop, bool compositor)
    : m_desktop(std::make_unique<Desktop>(size, desktop, compositor))
{
    if (!m_desktop->session.isReady())
        m_results.error = m_desktop->session.error();
    else if (!m_desktop->tavrin->trayIcon().isValid())
        m_results.error = QStringLiteral("no tray icon appeared");
}

OutsideBench::~OutsideBench() = default;

QSize OutsideBench::size() const
{
    return m_desktop->desktop.size();
}

void OutsideBench::measureUse()
{
    if (!m_results.error.isEmpty())
        return;
    Desktop &d = *m_desktop;
    QThread::msleep(1500);
    m_results.memoryFresh = residentMegabytes(d.pid());
    for (int round = 0; round < 15; ++round) {
        d.switchOn([&] { d.clickTray(); }, m_results.click, m_results.clickParts);
        d.switchOff();
    }
    // A second start finds the running program through the desktop's runtime folder.
    const QProcessEnvironment environment = d.session.environment();
    qputenv("DISPLAY", d.session.display().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", environment.value("XDG_RUNTIME_DIR").toLocal8Bit());
    for (int round = 0; round < 10; ++round) {
        d.switchOn([&] { d.startAgain(); }, m_results.hotkey, m_results.hotkeyParts);
        d.switchOff();
    }
    m_results.memoryAfterOff = residentMegabytes(d.pid());
    for (int round = 0; round < 2; ++round) {
        QThread::msleep(40000);
        std::tie(m_results.restResident, m_results.restPixmaps) = d.memory();
        d.switchOn([&] { d.clickTray(); }, m_results.rest, m_results.restParts);
        d.switchOff();
    }

    QTemporaryDir folder;
    for (int round = 0; round < 5; ++round) {
        QProcess scrot;
        scrot.setProcessEnvironment(environment);
        const double t0 = nowMs();
        scrot.start(ExternalPrograms::require("scrot"), { "-o", folder.filePath("scrot.png") });
        scrot.waitForFinished(30000);
        m_results.scrot.add(nowMs() - t0);
    }
}

void OutsideBench::measureLiveSwitch()
{
    if (!m_results.error.isEmpty())
        return;
    Desktop &d = *m_desktop;
    const QSize size = d.desktop.size();
    // The desktop's other picture differs from the first at each point looked at.
    const QRect area = wholeScreenRow(size);
    const QImage first = d.desktop.convertToFormat(QImage::Format_RGB32);
    const QImage other = first.mirrored(true, true);
    QList<QPoint> points;
    for (int x = area.left(); x <= area.right() && points.size() < 8; x += 7) {
        const QPoint p(x, area.top());
        if (first.pixel(p) != other.pixel(p))
            points << p;
    }
    Probe live(d.session.display(), area);
    Samples ignored;
    QMap<QString, Samples> ignoredParts;
    d.switchOn([&] { d.clickTray(); }, ignored, ignoredParts);
    // Handwriting below the row looked at: ten zigzag strokes, as the inside figure has.
    for (int stroke = 0; stroke < 10; ++stroke) {
        QList<QPoint> path;
        const QPoint origin(size.width() / 8, size.height() / 2 + stroke * size.height() / 25);
        for (int i = 0; i <= 100; ++i)
            path << origin + QPoint(i * size.width() / 160, (i % 2) * 6);
        live.drag(path);
        QThread::msleep(50);
    }
    live.moveTo(QPoint(size.width() - 60, size.height() / 2));
    for (int round = 0; round < 12; ++round) {
        const QImage &next = round % 2 ? first : other;
        // The desktop changes under the frozen picture, which still shows the one before.
        d.session.setDesktop(next);
        QThread::msleep(300);
        if (live.shows(points, next))
            break;
        const double t0 = nowMs();
        live.key(XK_f);
        if (!waitFor([&] { return live.shows(points, next); }, 5000))
            break;
        m_results.toLive.add(nowMs() - t0);
        QThread::msleep(300);
        const double back = nowMs();
        live.key(XK_f);
        const bool frozen = waitFor(
            [&] {
                QCoreApplication::processEvents();
                return stagesAfter(d.tavrin->errorOutput(), back).contains("frozen");
            },
            5000);
        if (!frozen)
            break;
    }
    d.session.setDesktop(first);
    live.moveTo(d.tavrin->trayIcon().center());
    d.switchOff();
}

void OutsideBench::measureWholeScreenChange()
{
    if (!m_results.error.isEmpty())
        return;
    const QSize size = m_desktop->desktop.size();
    const QImage desktop = m_desktop->desktop.convertToFormat(QImage::Format_RGB32);
    const QRect area = wholeScreenRow(size);
    const QList<QPoint> points = wholeScreenPoints(area);
    const QRgb colour = colourAbsentAt(desktop, points, ~desktop.pixel(points.first()));
    Probe probe(m_desktop->session.display(), area);
    Display *x = probe.display();
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    const Window window = XCreateWindow(x, DefaultRootWindow(x), 0, 0, uint(size.width()),
        uint(size.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    // An on-screen notice to the compositing manager, as the program's own windows over the
    // desktop are: picom dims a window of no type, which has no keyboard.
    const Atom notice = XInternAtom(x, "_NET_WM_WINDOW_TYPE_NOTIFICATION", False);
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
        PropModeReplace, reinterpret_cast<const unsigned char *>(&notice), 1);
    const auto showNothing
        = [&] { XShapeCombineRectangles(x, window, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, 0); };
    showNothing();
    XMapWindow(x, window);
    XSync(x, False);
    QThread::msleep(300);
    for (int round = 0; round < 12; ++round) {
        const double t0 = nowMs();
        XShapeCombineMask(x, window, ShapeBounding, 0, 0, None, ShapeSet);
        XFlush(x);
        if (!waitFor([&] { return probe.showsColour(points, colour); }, 5000))
            break;
        m_results.wholeScreen.add(nowMs() - t0);
        showNothing();
        XFlush(x);
        if (!waitFor([&] { return probe.shows(points, desktop); }, 5000))
            break;
        QThread::msleep(300);
    }
    XDestroyWindow(x, window);
    XSync(x, False);
}

void OutsideBench::measureWindowManagerFloor()
{
    if (!m_results.error.isEmpty())
        return;
    const QSize size = m_desktop->desktop.size();
    const QImage desktop = m_desktop->desktop.convertToFormat(QImage::Format_RGB32);
    const QRect row = wholeScreenRow(size);
    const QList<QPoint> screenPoints = wholeScreenPoints(row);
    Probe screenProbe(m_desktop->session.display(), row);
    Probe &toolProbe = *m_desktop->probe;
    Display *x = screenProbe.display();
    const QRgb screenColour = colourAbsentAt(desktop, screenPoints, 0x204060u);
    const QRgb toolColour = colourAbsentAt(desktop, toolWindowPoints, 0xe0d0c0u);
    // Placed by the program, as the tool window and strip are.
    const auto create = [&](const QRect &area, QRgb colour) {
        XSetWindowAttributes attributes {};
        attributes.background_pixel = colour;
        const Window window = XCreateWindow(x, DefaultRootWindow(x), area.x(), area.y(),
            uint(area.width()), uint(area.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
            CWBackPixel, &attributes);
        XSizeHints hints {};
        hints.flags = USPosition | USSize;
        hints.x = area.x();
        hints.y = area.y();
        hints.width = area.width();
        hints.height = area.height();
        XSetWMNormalHints(x, window, &hints);
        return window;
    };
    const std::vector<Window> windows { create(QRect(QPoint(0, 0), size), screenColour),
        create(QRect(10, 10, 290, 130), toolColour), create(QRect(10, 170, 290, 40), toolColour) };
    const auto shown = [&] {
        return toolProbe.showsColour(toolWindowPoints, toolColour)
            && screenProbe.showsColour(screenPoints, screenColour);
    };
    for (int round = 0; round < 12; ++round) {
        const double t0 = nowMs();
        for (const Window window : windows)
            XMapWindow(x, window);
        XFlush(x);
        if (!waitFor(shown, 5000))
            break;
        m_results.windowsMapped.add(nowMs() - t0);
        // Withdrawn as the rules for clients say: a plain unmap soon after the map can be taken
        // by the window manager for the one its own reparenting caused, and be ignored.
        for (const Window window : windows)
            XWithdrawWindow(x, window, DefaultScreen(x));
        XFlush(x);
        if (!waitFor(
                [&] {
                    return screenProbe.shows(screenPoints, desktop)
                        && toolProbe.changed(toolWindowPoints, desktop) == 0;
                },
                5000))
            break;
        QThread::msleep(300);
    }
    for (const Window window : windows)
        XDestroyWindow(x, window);
    XSync(x, False);
}

void OutsideBench::measureRawGrab()
{
    if (!m_results.error.isEmpty())
        return;
    const QSize size = m_desktop->desktop.size();
    Probe whole(m_desktop->session.display(), QRect(QPoint(0, 0), size));
    for (int round = 0; round < 12; ++round) {
        QThread::msleep(100);
        const double t0 = nowMs();
        whole.grab();
        m_results.rawGrab.add(nowMs() - t0);
    }
}

void OutsideBench::measureAfterRest(double restMs)
{
    if (!m_results.error.isEmpty())
        return;
    Desktop &d = *m_desktop;
    const double wait = d.offAt + restMs - nowMs();
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
    m_results.longRestMinutes = (nowMs() - d.offAt) / 60000;
    std::tie(m_results.longResident, m_results.longPixmaps) = d.memory();
    d.switchOn([&] { d.clickTray(); }, m_results.longRest, m_results.longRestParts);
    d.switchOff();
}
