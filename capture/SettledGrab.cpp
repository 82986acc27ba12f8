#include "SettledGrab.h"

#include "PendingEvents.h"

#ifdef TAVRIN_HAVE_X11
#include "X11Windows.h"
#endif

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

namespace {

constexpr int deadlineMs = 800;
constexpr int frameMs = 20;
// A compositing manager draws a window's shadow around it, and may take it away in a later
// frame than the window (xfwm4 under load): the places watched include it.
constexpr int shadowMargin = 32;

// Share of the area's pixels that equal the window's own look there.
double shareLikeTheWindow(const QImage &screen, const VanishingWindows::Window &window)
{
    const QRect area = window.area & screen.rect();
    const QImage look = window.look.convertToFormat(QImage::Format_RGB32);
    if (area.isEmpty() || look.isNull())
        return 0;
    int same = 0, total = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QPoint inside(x - window.area.left(), y - window.area.top());
            if (!look.rect().contains(inside))
                continue;
            same += (screen.pixel(x, y) & 0xffffff) == (look.pixel(inside) & 0xffffff);
            ++total;
        }
    }
    return total ? double(same) / total : 0;
}

bool sameWhereWindowsWere(
    const QImage &a, const QImage &b, const QList<VanishingWindows::Window> &vanishing)
{
    for (const auto &window : vanishing) {
        const QRect area
            = window.area.adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin)
            & a.rect() & b.rect();
        if (a.copy(area) != b.copy(area))
            return false;
    }
    return true;
}

bool noneShown(const QImage &screen, const QList<VanishingWindows::Window> &vanishing)
{
    for (const auto &window : vanishing) {
        if (shareLikeTheWindow(screen, window) > 0.5)
            return false;
    }
    return true;
}

} // namespace

ScreenPicture takeSettledPicture(
    const std::function<ScreenPicture()> &grab, const QList<VanishingWindows::Window> &vanishing)
{
    processPendingEvents();
#ifdef TAVRIN_HAVE_X11
    // Another program's closing menu: gone from the server first, then from the screen.
    std::vector<unsigned long> others;
    for (const auto &window : vanishing) {
        if (window.id)
            others.push_back(window.id);
    }
    if (!others.empty())
        waitUntilUnmapped(others, [] { processPendingEvents(); });
#endif
    const bool uncovering = std::any_of(vanishing.begin(), vanishing.end(),
        [](const auto &window) { return window.id == 0 && window.look.isNull(); });
    if (vanishing.isEmpty() || (!compositorRunning() && !uncovering))
        return grab();
    // Another program's window has no look to compare with: its place must stay the same for
    // longer (0.1 s), so that a compositing manager late with its next frame is not taken for
    // done.
    const bool othersWindows = std::any_of(
        vanishing.begin(), vanishing.end(), [](const auto &window) { return window.id != 0; });
    const int stillFramesNeeded = othersWindows ? 5 : uncovering ? 2 : 1;
    QDeadlineTimer deadline(deadlineMs);
    ScreenPicture previous = grab();
    int stillFrames = 0;
    while (!deadline.hasExpired() && !previous.isEmpty()) {
        QThread::msleep(frameMs);
        ScreenPicture next = grab();
        if (next.isEmpty())
            return next;
        const bool settled = sameWhereWindowsWere(previous.image(), next.image(), vanishing)
            && noneShown(next.image(), vanishing);
        previous = next;
        stillFrames = settled ? stillFrames + 1 : 0;
        if (stillFrames >= stillFramesNeeded)
            break;
    }
    return previous;
}
