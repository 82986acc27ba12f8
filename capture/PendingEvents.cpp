/*
 * Drains the event queue and, on an X11 session, waits for hidden windows to unmap, draining again
 * around each wait.
 */
#include "PendingEvents.h"

#include "common/Session.h"

#ifdef TAVRIN_HAVE_X11
#include "X11Windows.h"
#endif

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace {

void handleQueuedEvents()
{
    QCoreApplication::sendPostedEvents();
    // User input stays queued, so no click is handled midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void processPendingEvents()
{
    handleQueuedEvents();
#ifdef TAVRIN_HAVE_X11
    if (!talksX11(currentSession()))
        return;
    std::vector<unsigned long> hidden;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // The handle is tested first because winId() would create a native window where none
        // exists.
        if (!window->isVisible() && window->handle())
            hidden.push_back(window->winId());
    }
    waitUntilUnmapped(hidden, handleQueuedEvents);
    // The windows below have been exposed by now; let them repaint before anything is grabbed.
    handleQueuedEvents();
    syncWithServer();
    handleQueuedEvents();
#endif
}
