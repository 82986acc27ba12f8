/*
 * Limits which part of a window shows, through the X shape extension when there is an X display
 * and through the widget's mask otherwise. On X, showOnly() sends the difference between the
 * region last applied and the new one, so the remembered region has to match what the server
 * holds. showAll() drops the shape and the memory together, and the next showOnly() then sets a
 * whole shape again.
 */
#include "WindowShape.h"

#include <QWidget>
#include <vector>

#ifdef TAVRIN_HAVE_X11
#include "capture/X11Display.h"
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
    // YXBanded promises the server rectangles sorted by y, then x, in bands, which is the order
    // QRegion yields them in.
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, rectangles.data(),
        int(rectangles.size()), operation, YXBanded);
}
#endif

} // namespace

void WindowShape::showAll()
{
    if (!m_applied)
        return;
    m_applied.reset();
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
#ifdef TAVRIN_HAVE_X11
    if (Display *display = qtX11Display()) {
        const unsigned long window = m_window.winId();
        if (!m_applied) {
            combine(display, window, region, ShapeSet);
        } else {
            // Going from x 0–10 to x 5–15 subtracts 0–5 and adds 10–15; the overlap is not sent.
            const QRegion gone = *m_applied - region;
            const QRegion added = region - *m_applied;
            if (!gone.isEmpty())
                combine(display, window, gone, ShapeSubtract);
            if (!added.isEmpty())
                combine(display, window, added, ShapeUnion);
        }
        XFlush(display);
        m_applied = region;
        return;
    }
#endif
    m_applied = region;
    // An empty mask would show all of the window.
    m_window.setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}
