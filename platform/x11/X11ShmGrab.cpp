// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11ShmGrab.h"

#include "common/Desktop.h"
#include "common/WarmPages.h"

#include "X11Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

bool isRgb32(const XImage &image)
{
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xff0000
        && image.green_mask == 0xff00 && image.blue_mask == 0xff;
}

} // namespace

struct X11ShmGrab::Buffer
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

X11ShmGrab::X11ShmGrab() = default;
X11ShmGrab::~X11ShmGrab() = default;

ScreenPicture X11ShmGrab::grab()
{
    Display *display = qtX11Display();
    if (!display)
        return ScreenPicture::none(QStringLiteral("not connected to an X server"));
    if (!XShmQueryExtension(display))
        return ScreenPicture::none(QStringLiteral("the X server offers no shared memory"));
    XWindowAttributes root {};
    if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root))
        return ScreenPicture::none(QStringLiteral("the root window cannot be read"));

    // The monitors' part of the root window: a root larger than the monitors (left so by a
    // monitor unplugged, or made so for one about to come) holds pixels no one sees.
    const QRect area = desktopDeviceArea(QSize(root.width, root.height));
    if (area.isEmpty())
        return ScreenPicture::none(QStringLiteral("no monitor shows the root window"));
    QString why;
    Buffer *buffer = freeBuffer(area.width(), area.height(), why);
    if (!buffer)
        return ScreenPicture::none(why);
    if (!XShmGetImage(
            display, DefaultRootWindow(display), buffer->ximage, area.x(), area.y(), AllPlanes))
        return ScreenPicture::none(QStringLiteral("the server refused the shared-memory grab"));
    return ScreenPicture::fromImage(buffer->image);
}

void X11ShmGrab::keepWarm()
{
    for (const auto &buffer : m_buffers)
        touchPages(buffer->image.constBits(), size_t(buffer->image.sizeInBytes()));
    // The server's copy of the screen goes cold too: a one-pixel column read every 1,024 pixels
    // (a page of 4-byte pixels) touches each of its pages, at a cost of a few rows' worth.
    Display *display = qtX11Display();
    if (!display)
        return;
    XWindowAttributes root {};
    if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root))
        return;
    for (int x = 0; x < root.width; x += 1024)
        if (XImage *column = XGetImage(
                display, DefaultRootWindow(display), x, 0, 1, root.height, AllPlanes, ZPixmap))
            XDestroyImage(column);
    if (root.width > 1)
        if (XImage *column = XGetImage(display, DefaultRootWindow(display), root.width - 1, 0, 1,
                root.height, AllPlanes, ZPixmap))
            XDestroyImage(column);
}

X11ShmGrab::Buffer *X11ShmGrab::freeBuffer(int width, int height, QString &why)
{
    // A detached image is referenced by this grabber alone: no picture in use shares it. One such
    // buffer of the right size is reused; others are given back, so that a screen's worth of
    // memory is not kept for nothing.
    Buffer *reusable = nullptr;
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        Buffer &buffer = **it;
        const bool idle = buffer.image.isDetached();
        const bool fits = buffer.image.width() == width && buffer.image.height() == height;
        if (idle && fits && !reusable) {
            reusable = &buffer;
            ++it;
        } else if (idle) {
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
    if (reusable)
        return reusable;
    Display *display = qtX11Display();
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
    m_buffers.push_back(std::move(buffer));
    return m_buffers.back().get();
}
