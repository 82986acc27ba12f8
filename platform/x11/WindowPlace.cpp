// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowPlace.h"

#include <QWidget>

#ifdef TAVRIN_HAVE_X11
#include "platform/x11/X11Display.h"

#include <X11/Xlib.h>
#endif

// Asks the X server where the window's top left corner lies on the root and converts device pixels
// to the toolkit's units: 300 at a ratio of 1.5 gives 200. Otherwise the toolkit's own position is
// returned.
QPoint windowPlaceOnScreen(const QWidget &window)
{
#ifdef TAVRIN_HAVE_X11
    Display *display = qtX11Display();
    // Without the created check, winId() would itself create a native window.
    if (display && window.isVisible() && window.testAttribute(Qt::WA_WState_Created)) {
        int x = 0, y = 0;
        ::Window child = 0;
        if (XTranslateCoordinates(
                display, window.winId(), DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
            const qreal ratio = window.devicePixelRatioF();
            return QPoint(qRound(x / ratio), qRound(y / ratio));
        }
    }
#endif
    return window.pos();
}
