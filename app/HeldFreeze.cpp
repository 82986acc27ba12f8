// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeldFreeze.h"

#include "FreezeTrace.h"
#include "common/UserInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A window manager that never maps the windows must not leave the picture unread for long.
constexpr int deadlineMs = 250;

} // namespace

HeldFreeze::HeldFreeze(QWidget &drawing, const FreezeTrace &trace,
    std::function<void(const ScreenPicture &)> read, QObject *parent)
    : QObject(parent), m_drawing(drawing), m_trace(trace), m_read(std::move(read))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(deadlineMs);
    connect(&m_deadline, &QTimer::timeout, this, &HeldFreeze::complete);
}

HeldFreeze::~HeldFreeze()
{
    stopWatching();
}

void HeldFreeze::begin(const ScreenPicture &held, const QList<QWidget *> &paintedFirst)
{
    complete();
    m_picture = held;
    m_unpainted.clear();
    for (QWidget *window : paintedFirst)
        m_unpainted.push_back(window);
    m_exposed = false;
    m_reading = false;
    // A window that cannot show the pixels paints them, read now.
    if (!held.heldScreen()->showIn(m_drawing.winId())) {
        complete();
        return;
    }
    m_drawing.setUpdatesEnabled(false);
    // Every event, to see input wherever it goes as well as the windows' exposures and paints.
    QCoreApplication::instance()->installEventFilter(this);
    m_deadline.start();
}

void HeldFreeze::complete()
{
    if (!waiting())
        return;
    const ScreenPicture held = std::exchange(m_picture, ScreenPicture());
    stopWatching();
    const ScreenPicture picture = held.heldScreen()->read();
    m_trace.mark("picture-read");
    m_read(picture);
    m_drawing.setUpdatesEnabled(true);
    // The exposure held back is the window's first paint.
    if (m_exposed && m_drawing.windowHandle() && m_drawing.windowHandle()->isExposed()) {
        m_exposed = false;
        QExposeEvent exposure(QRegion(QRect(QPoint(0, 0), m_drawing.windowHandle()->size())));
        QCoreApplication::sendEvent(m_drawing.windowHandle(), &exposure);
    }
    // Painted by the program from now on: a part uncovered later shows no stale background
    // before the paint (a picture inverted meanwhile).
    held.heldScreen()->stopShowingIn(m_drawing.winId());
}

void HeldFreeze::stopWatching()
{
    m_deadline.stop();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool HeldFreeze::eventFilter(QObject *watched, QEvent *event)
{
    if (!waiting())
        return false;
    if (beginsUserInput(event->type())) {
        m_trace.mark("picture-needed");
        complete();
        return false;
    }
    const bool drawingExposed = event->type() == QEvent::Expose
        && watched == static_cast<QObject *>(m_drawing.windowHandle());
    if (event->type() == QEvent::Paint)
        m_unpainted.removeIf(
            [&](const QPointer<QWidget> &window) { return !window || watched == window.data(); });
    // The drawing window shows the picture and the tool windows are painted: the pixels can come.
    if ((drawingExposed || m_exposed) && m_unpainted.isEmpty() && !m_reading) {
        m_reading = true;
        // After this event and the flush of its paint.
        QTimer::singleShot(0, this, &HeldFreeze::complete);
    }
    if (!drawingExposed)
        return false;
    // The server painted the window's background before it told the window it shows; the
    // toolkit would paint the page without the picture over it.
    m_trace.mark("picture-shown");
    m_exposed = true;
    return true;
}
