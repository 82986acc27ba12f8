// Switching on as a user sees it, from outside the program: an XTest click on the tray icon (or
// the start of a second `tavrin`, as a key bound to it does) until the tool window is painted on
// the screen, polled through MIT-SHM. The program, started with TAVRIN_TRACE, writes when each
// stage happens on the same clock, which splits the wait into its parts. Also the program's
// memory before use, after use, and once it has given back what only a frozen screen needs, and
// the freeze that follows that.
#include "Outside.h"

#include "ProcessReadings.h"

#include "ExternalPrograms.h"
#include "Samples.h"
#include "TavrinProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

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
        XShmGetImage(
            m_display, DefaultRootWindow(m_display), m_image, m_area.x(), m_area.y(), AllPlanes);
        int count = 0;
        for (const QPoint &p : points)
            count += pixel(p) != (desktop.pixel(p) | 0xff000000u);
        return count;
    }

    void moveTo(QPoint at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), 0);
        XSync(m_display, False);
    }

    void click()
    {
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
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

OutsideResults measureOutside(QSize size, const QImage &desktop)
{
    OutsideResults results;
    X11Session::Options options;
    options.screen = size;
    X11Session session(options);
    if (!session.isReady()) {
        results.error = session.error();
        return results;
    }
    session.setDesktop(desktop);
    qputenv("TAVRIN_TRACE", "1");
    TavrinProcess tavrin(session);
    qunsetenv("TAVRIN_TRACE");
    if (!tavrin.trayIcon().isValid()) {
        results.error = QStringLiteral("no tray icon appeared");
        return results;
    }
    Probe probe(session.display(), QRect(0, probeRow, 300, 1));
    const auto painted = [&] { return probe.changed(toolWindowPoints, desktop) >= 4; };
    const auto off = [&] { return probe.changed(toolWindowPoints, desktop) == 0; };
    QThread::msleep(1500);
    results.memoryFresh = residentMegabytes(QString::number(tavrin.pid()));

    const QPoint tray = tavrin.trayIcon().center();
    // One switch-on, timed from `start` (which sends the request) to the tool window seen.
    const auto switchOn
        = [&](const std::function<void()> &start, Samples &seen, QMap<QString, Samples> *parts) {
              if (!waitFor(off, 5000))
                  return;
              // The pointer rests on the icon before the button goes down, as a hand's does, and no
              // click comes within a double click's time of the previous one.
              probe.moveTo(tray);
              QThread::msleep(700);
              QCoreApplication::processEvents();
              tavrin.errorOutput();
              const double t0 = nowMs();
              start();
              if (!waitFor(painted, 5000))
                  return;
              const double shown = nowMs() - t0;
              seen.add(shown);
              QThread::msleep(50);
              QCoreApplication::processEvents();
              if (parts) {
                  const auto stages = stagesAfter(tavrin.errorOutput(), t0);
                  for (auto it = stages.begin(); it != stages.end(); ++it)
                      (*parts)[it.key()].add(it.value());
              }
          };
    const auto clickTray = [&] { probe.click(); };
    const auto switchOff = [&] {
        QThread::msleep(700);
        probe.click();
        waitFor(off, 5000);
    };
    for (int round = 0; round < 15; ++round) {
        switchOn(clickTray, results.click, &results.clickParts);
        switchOff();
    }
    results.memoryAfterUse = residentMegabytes(QString::number(tavrin.pid()));

    const auto secondStart
        = [&] { QProcess::startDetached(QStringLiteral(TAVRIN_BINARY), {}, QString(), nullptr); };
    qputenv("DISPLAY", session.display().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", session.environment().value("XDG_RUNTIME_DIR").toLocal8Bit());
    for (int round = 0; round < 10; ++round) {
        switchOn(secondStart, results.hotkey, &results.hotkeyParts);
        switchOff();
    }

    // Left alone after switching off, the program gives memory back.
    const double offAt = nowMs();
    results.memoryAfterOff = residentMegabytes(QString::number(tavrin.pid()));
    waitFor(
        [&] {
            return residentMegabytes(QString::number(tavrin.pid())) <= results.memoryFresh * 1.5;
        },
        60000);
    results.releaseSeconds = (nowMs() - offAt) / 1000;
    results.memoryReleased = residentMegabytes(QString::number(tavrin.pid()));
    for (int round = 0; round < 2; ++round) {
        switchOn(clickTray, results.coldClick, &results.coldParts);
        switchOff();
        if (round == 0)
            waitFor(
                [&] {
                    return residentMegabytes(QString::number(tavrin.pid()))
                        <= results.memoryFresh * 1.5;
                },
                60000);
    }

    QTemporaryDir folder;
    for (int round = 0; round < 5; ++round) {
        QProcess scrot;
        scrot.setProcessEnvironment(session.environment());
        const double t0 = nowMs();
        scrot.start(ExternalPrograms::require("scrot"), { "-o", folder.filePath("scrot.png") });
        scrot.waitForFinished(30000);
        results.scrot.add(nowMs() - t0);
    }
    return results;
}
