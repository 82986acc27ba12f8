// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowShape.h"

#include <QWidget>
#include <vector>

#ifdef TAVRIN_HAVE_X11
#include "platform/x11/X11Display.h"
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#endif

namespace {

#ifdef TAVRIN_HAVE_X11
void combine(Display *display, unsigned long window, const QRegion &region, int operation)
{
    std::vector<XRectangle> rectangles;
    rectangles.reserve(size_t(region.rectCount()));
    for (const QRect &rect : region)
        rectangles.push_back(
            { short(rect.x()), short(rect.y()), ushort(rect.width()), ushort(rect.height()) });
    // QRegion yields its rectangles sorted by rows and then columns without overlap, which is the
    // order YXBanded promises the server.
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, rectangles.data(),
        int(rectangles.size()), operation, YXBanded);
}
#endif

} // namespace

void WindowShape::showAll()
{
    if (!m_shaped)
        return;
    // m_applied keeps its old value, but with this flag down the next showOnly() applies its
    // region even if it is the same one.
    m_shaped = false;
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        XShapeCombineMask(display, m_window.winId(), ShapeBounding, 0, 0, None, ShapeSet);
        XFlush(display);
        return;
    }
#endif
    m_window.clearMask();
}

void WindowShape::showOnly(const QRegion &region)
{
    // Skipping is allowed only while m_applied matches the window's real shape; after change() has
    // altered the shape on the server, m_exact is false and even an equal region is sent again.
    if (m_shaped && m_exact && region == m_applied)
        return;
    m_shaped = true;
    m_exact = true;
    m_applied = region;
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        combine(display, m_window.winId(), region, ShapeSet);
        XFlush(display);
        return;
    }
#endif
    // An empty mask would show all of the window.
    m_window.setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void WindowShape::change(const QRegion &gone, const QRegion &added)
{
    // A window shown whole has no shape to add to or cut from.
    if (!m_shaped)
        return;
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        m_exact = false;
        // Cutting comes before adding, so a part in both regions ends up shown, as in the
        // expression at the end. Nothing is sent at once here: several changes can be queued and
        // then go out together with flush().
        if (!gone.isEmpty())
            combine(display, m_window.winId(), gone, ShapeSubtract);
        if (!added.isEmpty())
            combine(display, m_window.winId(), added, ShapeUnion);
        return;
    }
#endif
    showOnly((m_applied - gone) + added);
}

void WindowShape::flush()
{
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display())
        XFlush(display);
#endif
}
