// The measuring half of the benchmark: runs inside a virtual X server with the program's own
// classes, each figure interleaved with its reference, and prints one line per figure.
#include "ExternalPrograms.h"
#include "Samples.h"
#include "app/Controller.h"
#include "app/DrawingWindow.h"
#include "saving/FileWriting.h"
#include "capture/X11Display.h"
#include "surface/Canvas.h"
#include "surface/PictureCommands.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

void report(const char *figure, const Samples &samples)
{
    std::printf("%s\t%.4f\t%.4f\t%.4f\n", figure, samples.median(), samples.min(), samples.max());
    std::fflush(stdout);
}

double residentMegabytes()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The reference grab: XShmGetImage of the root window into a segment kept for the whole run.
class RawShmGrab
{
public:
    RawShmGrab()
    {
        Display *x = qtX11Display();
        const int screen = DefaultScreen(x);
        m_image = XShmCreateImage(x, DefaultVisual(x, screen), DefaultDepth(x, screen), ZPixmap,
            nullptr, &m_segment, DisplayWidth(x, screen), DisplayHeight(x, screen));
        m_segment.shmid = shmget(
            IPC_PRIVATE, size_t(m_image->bytes_per_line) * m_image->height, IPC_CREAT | 0600);
        m_segment.shmaddr = m_image->data = static_cast<char *>(shmat(m_segment.shmid, nullptr, 0));
        m_segment.readOnly = False;
        XShmAttach(x, &m_segment);
        XSync(x, False);
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
    }
    ~RawShmGrab()
    {
        XShmDetach(qtX11Display(), &m_segment);
        m_image->data = nullptr;
        XDestroyImage(m_image);
        shmdt(m_segment.shmaddr);
    }
    void grab()
    {
        XShmGetImage(qtX11Display(), DefaultRootWindow(qtX11Display()), m_image, 0, 0, AllPlanes);
    }

private:
    XShmSegmentInfo m_segment {};
    XImage *m_image = nullptr;
};

// Notes when the surface has painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void sendMouse(QWidget &target, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
}

void measureFreeze(Controller &controller, int rounds)
{
    RawShmGrab raw;
    Samples freeze, reference;
    PaintWatch watch;
    controller.drawingWindow().drawingSurface().installEventFilter(&watch);
    for (int i = 0; i < rounds; ++i) {
        reference.add(timeMs([&] { raw.grab(); }));
        watch.painted = false;
        freeze.add(timeMs([&] {
            controller.switchOn();
            while (!watch.painted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            XSync(qtX11Display(), False);
        }));
        controller.switchOff();
        QCoreApplication::processEvents();
    }
    controller.drawingWindow().drawingSurface().removeEventFilter(&watch);
    report("freeze", freeze);
    report("freeze-ref", reference);
}

void measurePen(Controller &controller, int segments)
{
    controller.switchOn();
    Canvas &surface = controller.drawingWindow().drawingSurface();
    QCoreApplication::processEvents();
    sendMouse(surface, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    // The whole figure, and its parts for the record: the segment drawn into the surface, and
    // the same with the repaint done but not waited for at the server.
    Samples pen, drawOnly, unsynced;
    const int width = surface.width() - 200, height = surface.height() - 200;
    for (int i = 0; i < segments; ++i) {
        // A zigzag of short strokes over the whole surface, as handwriting is.
        const QPoint at(100 + (i * 7) % width, 100 + (i / (width / 7)) * 9 % height + (i % 2) * 4);
        switch (i % 3) {
        case 0:
            pen.add(timeMs([&] {
                sendMouse(surface, QEvent::MouseMove, at, Qt::LeftButton);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                XSync(qtX11Display(), False);
            }));
            break;
        case 1:
            drawOnly.add(
                timeMs([&] { sendMouse(surface, QEvent::MouseMove, at, Qt::LeftButton); }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            XSync(qtX11Display(), False);
            break;
        default:
            unsynced.add(timeMs([&] {
                sendMouse(surface, QEvent::MouseMove, at, Qt::LeftButton);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            }));
            XSync(qtX11Display(), False);
        }
    }
    sendMouse(surface, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::NoButton);
    report("pen", pen);
    report("pen-draw-only", drawOnly);
    report("pen-without-sync", unsynced);
    Samples roundTrip;
    for (int i = 0; i < 200; ++i)
        roundTrip.add(timeMs([&] { XSync(qtX11Display(), False); }));
    report("x-round-trip", roundTrip);
}

void measureInvert(Controller &controller, int rounds)
{
    Canvas &drawing = controller.drawingWindow().drawingSurface();
    const size_t bytes = size_t(drawing.width()) * drawing.height() * 4;
    std::vector<char> from(bytes, 1), to(bytes, 0);
    Samples invert, reference;
    for (int i = 0; i < rounds; ++i) {
        reference.add(timeMs([&] { std::memcpy(to.data(), from.data(), bytes); }));
        // The negative shown: the step and the repaint of the whole surface it causes.
        invert.add(timeMs([&] {
            invertPicture(drawing);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }));
    }
    report("invert", invert);
    report("invert-ref", reference);
}

void measureSave(Controller &controller, int rounds)
{
    Q_UNUSED(controller);
    QTemporaryDir folder;
    ScreenCapture capture = ScreenCapture::forPlatform();
    const ScreenPicture picture = capture.takeSnapshot();
    Samples save, reference;
    qint64 savedSize = 0;
    for (int i = 0; i < rounds; ++i) {
        reference.add(timeMs([&] {
            QProcess::execute(ExternalPrograms::require("scrot"), { "-o", folder.filePath("scrot.png") });
        }));
        save.add(timeMs([&] {
            const QByteArray bytes = ScreenPicture::fromImage(picture.image()).bytes();
            writeFileSafely(folder.filePath("tavrin.png"), bytes);
            savedSize = bytes.size();
        }));
    }
    QByteArray defaultPng;
    QBuffer buffer(&defaultPng);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture.image());
    report("save", save);
    report("save-ref", reference);
    std::printf("save-size\t%lld\t%lld\t%lld\n", savedSize, qint64(defaultPng.size()),
        qint64(defaultPng.size()));
}

} // namespace

int measureMain(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap icon(32, 32);
    icon.fill(Qt::darkBlue);
    QApplication::setWindowIcon(icon);
    QTemporaryDir noLibrary;
    Controller controller(
        ScreenCapture::forPlatform(), std::make_unique<RegionCapture>(noLibrary.path()));
    QCoreApplication::processEvents();
    std::printf("memory-idle\t%.1f\t%.1f\t%.1f\n", residentMegabytes(), residentMegabytes(),
        residentMegabytes());
    measureFreeze(controller, 15);
    measureSave(controller, 9);
    measurePen(controller, 10000);
    const bool scratchHeld = controller.drawingWindow().scratchSurface().holdsStrokes();
    const double drawing = residentMegabytes();
    std::printf("memory-drawing\t%.1f\t%.1f\t%.1f\n", drawing, drawing, drawing);
    std::printf("scratch-held\t%d\t%d\t%d\n", int(scratchHeld), int(scratchHeld), int(scratchHeld));
    measureInvert(controller, 15);
    return 0;
}
