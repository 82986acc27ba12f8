// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11ShmGrab.h"

#include "common/Desktop.h"
#include "common/WarmPages.h"

#include "X11Display.h"

#include <QTimer>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <map>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace {

bool isRgb32(const XImage &image)
{
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xff0000
        && image.green_mask == 0xff00 && image.blue_mask == 0xff;
}

struct Buffer
{
    Display *display = nullptr;
    XShmSegmentInfo segment {};
    XImage *ximage = nullptr;
    QImage image;

    ~Buffer()
    {
        if (!ximage)
            return;
        XShmDetach(display, &segment);
        XSync(display, False);
        ximage->data = nullptr;
        XDestroyImage(ximage);
        shmdt(segment.shmaddr);
    }
};

// The monitors' part of the root window: a root larger than the monitors (left so by a monitor
// unplugged, or made so for one about to come) holds pixels no one sees.
QRect shownArea(Display *display, QString &why)
{
    XWindowAttributes root {};
    if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root)) {
        why = QStringLiteral("the root window cannot be read");
        return {};
    }
    const QRect area = desktopDeviceArea(QSize(root.width, root.height));
    if (area.isEmpty())
        why = QStringLiteral("no monitor shows the root window");
    return area;
}

// Touches each page of a drawable's pixels at the server: a one-pixel column read every 1,024
// pixels (a page of 4-byte pixels), at a cost of a few rows' worth.
void touchServerPages(Display *display, unsigned long drawable, QSize size)
{
    for (int x = 0; x < size.width(); x += 1024)
        if (XImage *column
            = XGetImage(display, drawable, x, 0, 1, uint(size.height()), AllPlanes, ZPixmap))
            XDestroyImage(column);
    if (size.width() > 1)
        if (XImage *column = XGetImage(
                display, drawable, size.width() - 1, 0, 1, uint(size.height()), AllPlanes, ZPixmap))
            XDestroyImage(column);
}

} // namespace

struct X11ShmGrab::Pool
{
    Display *display = nullptr;
    std::vector<std::unique_ptr<Buffer>> buffers;
    Pixmap held = None;
    QSize heldSize;
    GC copying = nullptr;
    bool grabbed = false;
    std::weak_ptr<Pool> self;
    std::map<unsigned long, bool> depthFits;

    ~Pool()
    {
        resume();
        buffers.clear();
        if (copying)
            XFreeGC(display, copying);
        if (held != None)
            XFreePixmap(display, held);
    }

    // In one request, or with `banded` in bands of a few MB one after the other: a screen that
    // already shows need not hold the server (and the compositing manager, and whoever waits on
    // it) for the whole copy.
    ScreenPicture read(unsigned long drawable, const QRect &area, bool banded = false)
    {
        QString why;
        Buffer *buffer = freeBuffer(area.width(), area.height(), why);
        if (!buffer)
            return ScreenPicture::none(why);
        const int stride = buffer->ximage->bytes_per_line;
        const int rows = banded ? std::max(1, bandBytes / stride) : area.height();
        for (int y = 0; y < area.height(); y += rows) {
            if (!readRows(*buffer, drawable, area, y, std::min(rows, area.height() - y)))
                return ScreenPicture::none(
                    QStringLiteral("the server refused the shared-memory grab"));
        }
        return ScreenPicture::fromImage(buffer->image);
    }

    // Rows of the area into the same rows of the buffer: an image over that part of the segment.
    bool readRows(Buffer &buffer, unsigned long drawable, const QRect &area, int top, int count)
    {
        if (top == 0 && count == area.height())
            return XShmGetImage(display, drawable, buffer.ximage, area.x(), area.y(), AllPlanes);
        const int screen = DefaultScreen(display);
        XImage *part = XShmCreateImage(display, DefaultVisual(display, screen),
            uint(DefaultDepth(display, screen)), ZPixmap,
            buffer.ximage->data + size_t(top) * size_t(buffer.ximage->bytes_per_line),
            &buffer.segment, uint(area.width()), uint(count));
        if (!part)
            return false;
        const bool read
            = XShmGetImage(display, drawable, part, area.x(), area.y() + top, AllPlanes);
        part->data = nullptr;
        XDestroyImage(part);
        return read;
    }

    static constexpr int bandBytes = 2 << 20;

    // The root's pixels copied into the server's pixmap: no pixel leaves the server.
    void copyRoot(const QRect &area)
    {
        if (held != None && heldSize != area.size()) {
            XFreePixmap(display, held);
            held = None;
        }
        const Window root = DefaultRootWindow(display);
        if (held == None) {
            held = XCreatePixmap(display, root, uint(area.width()), uint(area.height()),
                uint(DefaultDepth(display, DefaultScreen(display))));
            heldSize = area.size();
        }
        if (!copying) {
            XGCValues values {};
            // What the windows on the root show, not the root's own background.
            values.subwindow_mode = IncludeInferiors;
            values.graphics_exposures = False;
            copying = XCreateGC(display, held, GCSubwindowMode | GCGraphicsExposures, &values);
        }
        // Other clients wait from the copy until the program has asked for its windows: the
        // window manager then finds them all at once, and the program's requests, each shown
        // window's included, are not queued behind its work.
        XGrabServer(display);
        grabbed = true;
        XCopyArea(display, root, held, copying, area.x(), area.y(), uint(area.width()),
            uint(area.height()), 0, 0);
        XFlush(display);
        QTimer::singleShot(0, [pool = std::weak_ptr<Pool>(self)] {
            if (const auto held = pool.lock())
                held->resume();
        });
    }

    void resume()
    {
        if (!grabbed)
            return;
        grabbed = false;
        XUngrabServer(display);
        XFlush(display);
    }

    Buffer *freeBuffer(int width, int height, QString &why);
};

namespace {

class X11HeldScreen : public HeldScreen
{
public:
    X11HeldScreen(std::shared_ptr<X11ShmGrab::Pool> pool, QSize size)
        : m_pool(std::move(pool)), m_size(size)
    { }

    ScreenPicture read() const override
    {
        if (m_pool->held == None || m_pool->heldSize != m_size)
            return ScreenPicture::none(QStringLiteral("the server's copy of the screen is gone"));
        return m_pool->read(m_pool->held, QRect(QPoint(0, 0), m_size), true);
    }

    bool showIn(unsigned long window) const override
    {
        if (!hasDepthOfHeld(window))
            return false;
        XSetWindowBackgroundPixmap(m_pool->display, window, m_pool->held);
        XFlush(m_pool->display);
        return true;
    }

    void stopShowingIn(unsigned long window) const override
    {
        XSetWindowBackgroundPixmap(m_pool->display, window, None);
        XFlush(m_pool->display);
    }

    void resume() const override { m_pool->resume(); }

private:
    // A window's background is a pixmap of its own depth only (a translucent window is deeper).
    // Asked once a window: a round trip now would wait for the copy.
    bool hasDepthOfHeld(unsigned long window) const
    {
        auto known = m_pool->depthFits.find(window);
        if (known == m_pool->depthFits.end()) {
            XWindowAttributes attributes {};
            const bool fits = XGetWindowAttributes(m_pool->display, window, &attributes)
                && attributes.depth
                    == DefaultDepth(m_pool->display, DefaultScreen(m_pool->display));
            known = m_pool->depthFits.emplace(window, fits).first;
        }
        return known->second;
    }

    std::shared_ptr<X11ShmGrab::Pool> m_pool;
    QSize m_size;
};

} // namespace

X11ShmGrab::X11ShmGrab() : m_pool(std::make_shared<Pool>())
{
    m_pool->self = m_pool;
    m_pool->display = qtX11Display();
}

X11ShmGrab::~X11ShmGrab() = default;

ScreenPicture X11ShmGrab::grab()
{
    Display *display = m_pool->display;
    if (!display)
        return ScreenPicture::none(QStringLiteral("not connected to an X server"));
    if (!XShmQueryExtension(display))
        return ScreenPicture::none(QStringLiteral("the X server offers no shared memory"));
    QString why;
    const QRect area = shownArea(display, why);
    if (area.isEmpty())
        return ScreenPicture::none(why);
    return m_pool->read(DefaultRootWindow(display), area);
}

void X11ShmGrab::startHeld()
{
    Display *display = m_pool->display;
    QString why;
    const QRect area = display ? shownArea(display, why) : QRect();
    // Held pictures are read through shared memory too: without it, the ordinary grab says why.
    if (area.isEmpty() || !XShmQueryExtension(display)) {
        start();
        return;
    }
    m_pool->copyRoot(area);
    emit finished(ScreenPicture::held(std::make_shared<X11HeldScreen>(m_pool, area.size())));
}

void X11ShmGrab::keepWarm()
{
    for (const auto &buffer : m_pool->buffers)
        touchPages(buffer->image.constBits(), size_t(buffer->image.sizeInBytes()));
    // The server's copies of the screen go cold too.
    Display *display = m_pool->display;
    if (!display)
        return;
    XWindowAttributes root {};
    if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root))
        return;
    touchServerPages(display, DefaultRootWindow(display), QSize(root.width, root.height));
    if (m_pool->held != None)
        touchServerPages(display, m_pool->held, m_pool->heldSize);
}

void X11ShmGrab::releaseMemory()
{
    auto &buffers = m_pool->buffers;
    buffers.erase(std::remove_if(buffers.begin(), buffers.end(),
                      [](const auto &buffer) { return buffer->image.isDetached(); }),
        buffers.end());
}

Buffer *X11ShmGrab::Pool::freeBuffer(int width, int height, QString &why)
{
    // A detached image is referenced by this grabber alone: no picture in use shares it. One such
    // buffer of the right size is reused; others are given back, so that a screen's worth of
    // memory is not kept for nothing.
    Buffer *reusable = nullptr;
    for (auto it = buffers.begin(); it != buffers.end();) {
        Buffer &buffer = **it;
        const bool idle = buffer.image.isDetached();
        const bool fits = buffer.image.width() == width && buffer.image.height() == height;
        if (idle && fits && !reusable) {
            reusable = &buffer;
            ++it;
        } else if (idle) {
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
    if (reusable)
        return reusable;
    const int screen = DefaultScreen(display);
    auto buffer = std::make_unique<Buffer>();
    buffer->display = display;
    XImage *ximage = XShmCreateImage(display, DefaultVisual(display, screen),
        DefaultDepth(display, screen), ZPixmap, nullptr, &buffer->segment, width, height);
    if (!ximage) {
        why = QStringLiteral("no shared-memory image could be made");
        return nullptr;
    }
    if (!isRgb32(*ximage)) {
        XDestroyImage(ximage);
        why = QStringLiteral("the screen's pixel format is not 32-bit RGB");
        return nullptr;
    }
    const size_t bytes = size_t(ximage->bytes_per_line) * size_t(height);
    buffer->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (buffer->segment.shmid < 0) {
        XDestroyImage(ximage);
        why = QStringLiteral("no shared memory could be allocated");
        return nullptr;
    }
    buffer->segment.shmaddr = ximage->data
        = static_cast<char *>(shmat(buffer->segment.shmid, nullptr, 0));
    buffer->segment.readOnly = False;
    const bool attached = buffer->segment.shmaddr != reinterpret_cast<char *>(-1)
        && XShmAttach(display, &buffer->segment);
    XSync(display, False);
    // Marked for removal at once, so the segment goes with the process whatever way it ends.
    shmctl(buffer->segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (buffer->segment.shmaddr != reinterpret_cast<char *>(-1))
            shmdt(buffer->segment.shmaddr);
        ximage->data = nullptr;
        XDestroyImage(ximage);
        why = QStringLiteral("the X server could not attach the shared memory");
        return nullptr;
    }
    buffer->ximage = ximage;
    buffer->image = QImage(reinterpret_cast<uchar *>(ximage->data), width, height,
        ximage->bytes_per_line, QImage::Format_RGB32);
    buffers.push_back(std::move(buffer));
    return buffers.back().get();
}
