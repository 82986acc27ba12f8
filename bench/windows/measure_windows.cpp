// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program's freeze and save, measured inside it (under Wine by make bench), each
// against a plain GDI grab of the same screen in the same run. Prints one line per figure:
// name, median, least, most (milliseconds).
#include "../Samples.h"
#include "app/Controller.h"
#include "app/DrawingMode.h"
#include "app/DrawingWindow.h"
#include "capture/ScreenCapture.h"
#include "platform/Platform.h"
#include "region/RegionCapture.h"
#include "saving/FileWriting.h"
#include "saving/PngEncoder.h"
#include "surface/Canvas.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include <windows.h>

namespace {

// The reference: the whole screen copied by BitBlt into a bitmap of the program's own memory.
class GdiGrab
{
public:
    GdiGrab()
        : m_width(GetSystemMetrics(SM_CXSCREEN)), m_height(GetSystemMetrics(SM_CYSCREEN)),
          m_screen(GetDC(nullptr)), m_memory(CreateCompatibleDC(m_screen))
    {
        // The bitmap is described by hand so that its pixels lie in this process's memory, 32 bits
        // each and uncompressed. A screen of 1920 by 1080 makes 1920 * 1080 * 4 = 8294400 bytes
        // per grab.
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = m_width;
        // The negative height makes the rows run from the top down; a positive one would store the
        // bottom row first.
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        m_bitmap = CreateDIBSection(m_memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(m_memory, m_bitmap);
    }
    ~GdiGrab()
    {
        DeleteObject(m_bitmap);
        DeleteDC(m_memory);
        ReleaseDC(nullptr, m_screen);
    }
    void grab() const
    {
        BitBlt(m_memory, 0, 0, m_width, m_height, m_screen, 0, 0, SRCCOPY);
        // GDI may queue drawing calls, so the flush makes the copy complete before the caller's
        // clock stops.
        GdiFlush();
    }

private:
    int m_width;
    int m_height;
    HDC m_screen;
    HDC m_memory;
    HBITMAP m_bitmap = nullptr;
};

// Notes that a paint event reached the watched object. The flag stays set until the caller clears
// it.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        // False lets the event travel on to its receiver; true would swallow the paint, and the
        // picture would never be drawn.
        return false;
    }
};

// Turns the event loop until the switch under way is done, since a capture's answer may arrive
// through that loop. There is no time limit: it returns only once busy() is false.
void settle(Controller &controller)
{
    while (controller.drawingMode().busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// From the switch-on to the frozen picture painted.
void measureFreeze(Controller &controller, const GdiGrab &gdi, int rounds)
{
    Samples freeze, reference;
    PaintWatch watch;
    Canvas &surface = controller.drawingWindow().drawingSurface();
    surface.installEventFilter(&watch);
    for (int i = 0; i < rounds; ++i) {
        // Reference and measured figure alternate within a round, so a change in the machine's
        // load touches both.
        reference.add(timeMs([&] { gdi.grab(); }));
        // Cleared before the switch-on, or the paint of an earlier round would end this round's
        // wait at once.
        watch.painted = false;
        freeze.add(timeMs([&] {
            controller.drawingMode().switchOn();
            settle(controller);
            // The paint may come after the mode has settled, or already during settle(), in which
            // case this loop is skipped.
            while (!watch.painted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }));
        // Switching off and handling its queued events stay outside the timed part, so neither
        // counts towards this round or the next.
        controller.drawingMode().switchOff();
        QCoreApplication::processEvents();
    }
    surface.removeEventFilter(&watch);
    report("wine-freeze", freeze);
    report("wine-freeze-ref", reference);
}

// The shown picture encoded as PNG and written whole.
void measureSave(Controller &controller, const GdiGrab &gdi, int rounds)
{
    controller.drawingMode().switchOn();
    settle(controller);
    // Taken once before the rounds, so each one encodes the same pixels and no capture time enters
    // the figure.
    const QImage picture = controller.drawingWindow().drawingSurface().shownImage();
    QTemporaryDir folder;
    Samples save, reference;
    for (int i = 0; i < rounds; ++i) {
        reference.add(timeMs([&] { gdi.grab(); }));
        save.add(
            timeMs([&] { writeFileSafely(folder.filePath("tavrin.png"), encodePng(picture)); }));
    }
    controller.drawingMode().switchOff();
    report("wine-save", save);
    report("wine-save-ref", reference);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // A new, empty folder is given as the library folder, so the run does not depend on a library
    // installed elsewhere.
    QTemporaryDir noLibrary;
    const std::unique_ptr<Platform> platform = Platform::detect();
    Controller controller(*platform, std::make_unique<ScreenCapture>(platform->captureBackends()),
        std::make_unique<RegionCapture>(noLibrary.path()));
    QCoreApplication::processEvents();
    const GdiGrab gdi;
    measureFreeze(controller, gdi, 15);
    measureSave(controller, gdi, 9);
    return 0;
}
