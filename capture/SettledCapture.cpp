// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettledCapture.h"

#include "ScreenCapture.h"
#include "ScreenWindows.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

namespace {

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

SettledCapture::SettledCapture(
    ScreenCapture &capture, const ScreenWindows &windows, QObject *parent)
    : QObject(parent), m_capture(capture), m_windows(windows)
{
    m_next.setSingleShot(true);
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_capture, &ScreenCapture::pictureTaken, this, &SettledCapture::grabbed);
    // The next step of the phase under way: another look at the windows, or another frame.
    connect(&m_next, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::Unmapping)
            checkUnmapped();
        else if (m_phase == Phase::Settling)
            m_capture.request();
    });
}

void SettledCapture::take(const QList<VanishingWindows::Window> &vanishing, bool held)
{
    if (busy())
        return;
    m_vanishing = vanishing;
    m_held = held;
    // The program's hidden windows, and another program's closing menu: gone from the server
    // first, then from the screen.
    m_unmapping.clear();
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() && window->handle())
            m_unmapping.push_back(window->winId());
    }
    for (const auto &window : vanishing) {
        if (window.id)
            m_unmapping.push_back(window.id);
    }
    m_phase = Phase::Unmapping;
    m_deadline.setRemainingTime(unmapDeadlineMs);
    // After the events already queued: a window hidden just now is asked to go with them.
    m_next.start(0);
}

void SettledCapture::checkUnmapped()
{
    // A window manager that never unmaps a frame must not hold the picture up for long.
    if (m_windows.anyMapped(m_unmapping) && !m_deadline.hasExpired()) {
        m_next.start(2);
        return;
    }
    m_windows.syncWithServer();
    const bool uncovering = std::any_of(m_vanishing.begin(), m_vanishing.end(),
        [](const auto &window) { return window.id == 0 && window.look.isNull(); });
    const bool settles = !m_vanishing.isEmpty() && (m_windows.compositorRunning() || uncovering);
    // Another program's window has no look to compare with: its place must stay the same for
    // longer (0.1 s), so that a compositing manager late with its next frame is not taken for
    // done.
    const bool othersWindows = std::any_of(
        m_vanishing.begin(), m_vanishing.end(), [](const auto &window) { return window.id != 0; });
    m_stillFramesNeeded = !settles ? 0 : othersWindows ? 5 : uncovering ? 2 : 1;
    m_stillFrames = 0;
    m_previous = ScreenPicture();
    m_phase = Phase::Grabbing;
    m_deadline.setRemainingTime(settleDeadlineMs);
    const bool held = m_held && m_stillFramesNeeded == 0;
    if (held && m_beforeHeldGrab)
        m_beforeHeldGrab();
    m_capture.request(held);
}

void SettledCapture::grabbed(const ScreenPicture &picture)
{
    if (m_phase != Phase::Grabbing && m_phase != Phase::Settling)
        return;
    if (picture.isEmpty() || m_stillFramesNeeded == 0) {
        answer(picture.isEmpty() || m_previous.isEmpty() ? picture : m_previous);
        return;
    }
    if (m_phase == Phase::Settling) {
        const bool settled = sameWhereWindowsWere(m_previous.image(), picture.image(), m_vanishing)
            && noneShown(picture.image(), m_vanishing);
        m_stillFrames = settled ? m_stillFrames + 1 : 0;
    }
    m_previous = picture;
    m_phase = Phase::Settling;
    if (m_stillFrames >= m_stillFramesNeeded || m_deadline.hasExpired()) {
        answer(m_previous);
        return;
    }
    m_next.start(frameMs);
}

void SettledCapture::cancel()
{
    if (!busy())
        return;
    // The capture's own answer to the cancel is not this one's.
    m_phase = Phase::Idle;
    m_capture.cancel();
    answer(ScreenPicture::none(QStringLiteral("the screenshot was cancelled")));
}

void SettledCapture::answer(ScreenPicture picture)
{
    m_next.stop();
    m_phase = Phase::Idle;
    m_previous = ScreenPicture();
    m_vanishing.clear();
    emit taken(picture);
}
