// SPDX-License-Identifier: GPL-3.0-or-later
// The measuring half of the benchmark: runs inside a virtual X server with the program's own
// classes, each figure interleaved with its reference, and prints one line per figure.
#include "ExternalPrograms.h"
#include "ProcessReadings.h"
#include "Samples.h"
#include "app/Commands.h"
#include "app/Controller.h"
#include "app/DrawingMode.h"
#include "app/DrawingWindow.h"
#include "capture/ScreenCapture.h"
#include "platform/Platform.h"
#include "platform/x11/X11Display.h"
#include "region/RegionCapture.h"
#include "saving/FileWriting.h"
#include "saving/ImageEncoding.h"
#include "saving/PictureSaver.h"
#include "surface/Canvas.h"
#include "surface/PictureCommands.h"
#include "surface/Shape.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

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

// Until the picture drawing mode asked for has come: the program takes it while its event loop
// runs.
void settle(Controller &controller)
{
    while (controller.drawingMode().busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void switchOn(Controller &controller)
{
    controller.drawingMode().switchOn();
    settle(controller);
}

void toggleLive(Controller &controller)
{
    controller.drawingMode().toggleLive();
    settle(controller);
}

ScreenPicture snapshotNow()
{
    ScreenCapture capture(Platform::detect()->captureBackends());
    ScreenPicture picture;
    bool taken = false;
    QObject::connect(&capture, &ScreenCapture::pictureTaken, [&](const ScreenPicture &p) {
        picture = p;
        taken = true;
    });
    capture.request();
    while (!taken)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The shared-memory grab's pixels go with its buffer, which goes with the capture.
    return ScreenPicture::fromImage(picture.image().copy());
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
            switchOn(controller);
            while (!watch.painted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            XSync(qtX11Display(), False);
        }));
        controller.drawingMode().switchOff();
        QCoreApplication::processEvents();
    }
    controller.drawingWindow().drawingSurface().removeEventFilter(&watch);
    report("freeze", freeze);
    report("freeze-ref", reference);
}

// Handwriting over the whole screen: strokes of short zigzag segments laid out in rows that
// touch one another, as lines of notes do.
class Handwriting
{
public:
    explicit Handwriting(Controller &controller)
        : m_controller(controller), m_surface(controller.drawingWindow().drawingSurface())
    { }

    int strokes() const { return m_strokes; }

    // Draws strokes of 100 segments; the motions of each stroke are timed into `pen` as the
    // program sees one: the event handled and the changed rectangle repainted, without waiting
    // for the X server.
    // With `wholeLoop`, what else the motion set going (a window shape that follows the ink) is
    // timed too, as the event loop runs it.
    void write(int strokes, Samples *pen, Samples *drawOnly = nullptr, bool wholeLoop = false)
    {
        constexpr int length = 700, segments = 100;
        const int perRow = qMax(1, (m_surface.width() - 100) / (length + 20));
        const int rows = qMax(1, (m_surface.height() - 100) / 10);
        for (int n = 0; n < strokes; ++n, ++m_strokes) {
            const QPoint origin(
                50 + (m_strokes % perRow) * (length + 20), 50 + (m_strokes / perRow) % rows * 10);
            sendMouse(m_surface, QEvent::MouseButtonPress, origin, Qt::LeftButton);
            for (int i = 0; i <= segments; ++i) {
                const QPoint at = origin + QPoint(i * length / segments, (i % 2) * 6);
                QElapsedTimer timer;
                timer.start();
                sendMouse(m_surface, QEvent::MouseMove, at, Qt::LeftButton);
                const double drawn = timer.nsecsElapsed() / 1e6;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                if (wholeLoop)
                    QCoreApplication::processEvents();
                const double ms = timer.nsecsElapsed() / 1e6;
                if (pen)
                    pen->add(ms);
                if (drawOnly)
                    drawOnly->add(drawn);
                // Whatever else the motion posted is handled before the next one, as the event
                // loop would: left queued, it slows every later post.
                QCoreApplication::sendPostedEvents();
            }
            sendMouse(m_surface, QEvent::MouseButtonRelease, origin, Qt::NoButton);
            // The server keeps up, as it does with a person's pace.
            if (m_strokes % 10 == 0)
                XSync(qtX11Display(), False);
        }
    }

private:
    Controller &m_controller;
    Canvas &m_surface;
    int m_strokes = 0;
};

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Live mode against the frozen picture: the switch to live until repainted at the server, and
// the pen over the live desktop (here without a compositing manager, so the window's shape
// follows the ink) against the same handwriting frozen, both timed with the whole event loop.
void measureLive(Controller &controller, Handwriting &hand)
{
    Document &document = controller.drawingWindow().drawingSurface().document();
    const auto wipe = [&] {
        document.history().clear();
        document.clear();
        document.history().clear();
        QCoreApplication::processEvents();
        XSync(qtX11Display(), False);
    };
    Samples frozen, live, switching;
    for (int round = 0; round < 3; ++round) {
        wipe();
        hand.write(10, &frozen, nullptr, true);
        switching.add(timeMs([&] {
            toggleLive(controller);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            QCoreApplication::processEvents();
            XSync(qtX11Display(), False);
        }));
        wipe();
        hand.write(10, &live, nullptr, true);
        toggleLive(controller);
        QCoreApplication::processEvents();
    }
    report("pen-loop-frozen", frozen);
    report("pen-loop-live", live);
    report("live-switch", switching);

    // Live and idle: the program's own CPU time over 10 s, as a share of one core.
    toggleLive(controller);
    QCoreApplication::processEvents();
    const double before = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    QEventLoop resting;
    QTimer::singleShot(10000, &resting, &QEventLoop::quit);
    resting.exec();
    const double share = (cpuSeconds() - before) / (idle.elapsed() / 1000.0) * 100;
    std::printf("live-idle-cpu\t%.3f\t%.3f\t%.3f\n", share, share, share);
    toggleLive(controller);
    QCoreApplication::processEvents();
}

// Undo and redo of the last stroke, each with its repaint.
void measureUndo(Controller &controller, const char *suffix, int rounds)
{
    Samples undo, redo;
    for (int i = 0; i < rounds; ++i) {
        undo.add(timeMs([&] {
            controller.commands().undo();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }));
        XSync(qtX11Display(), False);
        redo.add(timeMs([&] {
            controller.commands().redo();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }));
        XSync(qtX11Display(), False);
    }
    report(qPrintable(QStringLiteral("undo-%1").arg(suffix)), undo);
    report(qPrintable(QStringLiteral("redo-%1").arg(suffix)), redo);
}

void reportMemory(const char *figure)
{
    QCoreApplication::processEvents();
    const double megabytes = residentMegabytes();
    std::printf("%s\t%.1f\t%.1f\t%.1f\n", figure, megabytes, megabytes, megabytes);
}

void measureDrawing(Controller &controller)
{
    switchOn(controller);
    QCoreApplication::processEvents();
    XSync(qtX11Display(), False);
    Handwriting hand(controller);
    Samples penFresh, penLong, drawFresh, drawLong;
    hand.write(10, &penFresh, &drawFresh);
    measureUndo(controller, "10", 25);
    hand.write(90, nullptr);
    reportMemory("memory-10k");
    hand.write(890, nullptr);
    XSync(qtX11Display(), False);
    hand.write(10, &penLong, &drawLong);
    reportMemory("memory-100k");
    measureUndo(controller, "1000", 25);
    // The machine's speed drifts over a run: the figure without history is taken again after the
    // long one, with the history gone, and both halves count.
    Document &document = controller.drawingWindow().drawingSurface().document();
    document.history().clear();
    document.clear();
    document.history().clear();
    XSync(qtX11Display(), False);
    hand.write(10, &penFresh, &drawFresh);
    report("pen", penFresh);
    report("pen-1000", penLong);
    report("pen-draw", drawFresh);
    report("pen-draw-1000", drawLong);
    measureLive(controller, hand);

    // For the record: the same motion waited for at the X server, and one round trip alone.
    Samples synced, roundTrip;
    Canvas &surface = controller.drawingWindow().drawingSurface();
    sendMouse(surface, QEvent::MouseButtonPress, QPoint(60, 60), Qt::LeftButton);
    for (int i = 0; i < 200; ++i) {
        synced.add(timeMs([&] {
            sendMouse(
                surface, QEvent::MouseMove, QPoint(60 + i * 3, 60 + (i % 2) * 5), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            XSync(qtX11Display(), False);
        }));
        QCoreApplication::sendPostedEvents();
    }
    sendMouse(surface, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::NoButton);
    for (int i = 0; i < 200; ++i)
        roundTrip.add(timeMs([&] { XSync(qtX11Display(), False); }));
    report("pen-synced", synced);
    report("x-round-trip", roundTrip);
}

// A day of use: drawing mode switched on, written in and switched off with 关闭写字 (which wipes
// the drawing) 60 times, then 100 rounds of writing and wiping; the resident memory after each,
// against the history's budget. Then the undo and redo of the last wipe, which paints its
// strokes again.
void measureHistory(Controller &controller)
{
    Document &document = controller.drawingWindow().drawingSurface().document();
    document.history().clear();
    document.clear();
    document.history().clear();
    QCoreApplication::processEvents();
    const double before = residentMegabytes();
    Handwriting hand(controller);
    for (int cycle = 0; cycle < 60; ++cycle) {
        switchOn(controller);
        QCoreApplication::processEvents();
        hand.write(5, nullptr);
        controller.drawingMode().toolWindowSwitch();
        QCoreApplication::processEvents();
    }
    reportMemory("memory-cycles");
    switchOn(controller);
    QCoreApplication::processEvents();
    for (int round = 0; round < 100; ++round) {
        hand.write(5, nullptr);
        controller.commands().clear();
    }
    reportMemory("memory-clears");
    std::printf("memory-before-history\t%.1f\t%.1f\t%.1f\n", before, before, before);
    const double budget = double(document.historyBudget()) / (1024 * 1024);
    std::printf("history-budget\t%.1f\t%.1f\t%.1f\n", budget, budget, budget);
    const double held = double(document.historyBytes()) / (1024 * 1024);
    std::printf("history-held\t%.2f\t%.2f\t%.2f\n", held, held, held);
    measureUndo(controller, "clear", 15);
}

// One step of the magnifier: the whole screen repainted magnified, and shown by the server.
void measureZoom(Controller &controller, int rounds)
{
    Canvas &surface = controller.drawingWindow().drawingSurface();
    const QPointF centre(surface.width() / 2.0, surface.height() / 2.0);
    Samples zoom;
    for (int i = 0; i < rounds; ++i) {
        const qreal next
            = surface.zoom().factor() >= ViewZoom::maximum ? 1.0 : surface.zoom().factor() * 1.25;
        zoom.add(timeMs([&] {
            surface.zoomAround(next, centre);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            XSync(qtX11Display(), False);
        }));
        QCoreApplication::sendPostedEvents();
    }
    surface.zoomAround(1, centre);
    report("zoom", zoom);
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

// Moving a drawn item with the select tool, against drawing the same item: each paints the
// drawing again only where the item lies (a move where it was and where it goes), whatever the
// screen's size and however far it goes.
void measureMove(Controller &controller, int rounds)
{
    Document &document = controller.drawingWindow().drawingSurface().document();
    const auto rectangle = std::make_shared<Shape>(
        Shape::Kind::Rectangle, QLineF(200, 200, 600, 500), QColor(230, 20, 20), 5);
    const auto repaint = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        XSync(qtX11Display(), False);
    };
    Samples move, draw;
    for (int i = 0; i < rounds; ++i) {
        draw.add(timeMs([&] {
            document.add(rectangle);
            repaint();
        }));
        // Across most of the screen.
        const auto moved = rectangle->placed(QTransform::fromTranslate(
            document.size().width() - 900 - i, document.size().height() - 800));
        move.add(timeMs([&] {
            document.replace({ rectangle }, { moved });
            repaint();
        }));
        document.undo();
        document.undo();
        repaint();
    }
    report("move", move);
    report("move-ref", draw);
}

void measureSave(Controller &controller, int rounds)
{
    Q_UNUSED(controller);
    QTemporaryDir folder;
    const ScreenPicture picture = snapshotNow();
    Samples save, reference;
    qint64 savedSize = 0;
    for (int i = 0; i < rounds; ++i) {
        reference.add(timeMs([&] {
            QProcess::execute(
                ExternalPrograms::require("scrot"), { "-o", folder.filePath("scrot.png") });
        }));
        save.add(timeMs([&] {
            const QByteArray bytes = encodePng(picture.image());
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

    // The save as the user meets it: from the dialog's OK to the file complete, when the name took
    // the user a moment to type (the encoding runs meanwhile).
    Samples afterOk;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer sinceOk;
        PictureSaver saver(
            [&](QWidget *) -> std::optional<QString> {
                QThread::msleep(800);
                sinceOk.start();
                return folder.filePath("after-ok.png");
            },
            [](const QImage &image, const QString &) { return encodePng(image); },
            PictureSaver::Encoding::Png);
        saver.save(picture.image(), nullptr);
        afterOk.add(sinceOk.nsecsElapsed() / 1e6);
    }
    report("save-after-ok", afterOk);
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
    const std::unique_ptr<Platform> platform = Platform::detect();
    Controller controller(*platform, std::make_unique<ScreenCapture>(platform->captureBackends()),
        std::make_unique<RegionCapture>(noLibrary.path()));
    QCoreApplication::processEvents();
    std::printf("memory-idle\t%.1f\t%.1f\t%.1f\n", residentMegabytes(), residentMegabytes(),
        residentMegabytes());
    if (argc > 2 && qstrcmp(argv[2], "live") == 0) {
        // Only live mode, on a desktop with a compositing manager.
        switchOn(controller);
        QCoreApplication::processEvents();
        XSync(qtX11Display(), False);
        Handwriting hand(controller);
        measureLive(controller, hand);
        return 0;
    }
    measureFreeze(controller, 15);
    // Only the freeze, at a size where the rest would take the machine's memory.
    if (argc > 2 && qstrcmp(argv[2], "freeze") == 0)
        return 0;
    measureSave(controller, 9);
    measureDrawing(controller);
    measureHistory(controller);
    measureZoom(controller, 30);
    measureInvert(controller, 15);
    measureMove(controller, 30);
    return 0;
}
