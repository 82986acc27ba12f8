// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenCapture.h"

ScreenCapture::ScreenCapture(std::vector<std::unique_ptr<CaptureBackend>> chain, QObject *parent)
    : QObject(parent), m_chain(std::move(chain))
{
    // Each connection carries its backend's place in the chain, by which backendFinished() tells
    // the awaited answer from a late one.
    for (int i = 0; i < int(m_chain.size()); ++i)
        connect(m_chain[size_t(i)].get(), &CaptureBackend::finished, this,
            [this, i](const ScreenPicture &picture) { backendFinished(i, picture); });
}

void ScreenCapture::request(bool held)
{
    if (busy())
        return;
    m_held = held;
    m_reasons.clear();
    tryBackend(0);
}

void ScreenCapture::tryBackend(int index)
{
    if (index >= int(m_chain.size())) {
        if (m_reasons.isEmpty())
            m_reasons << QStringLiteral("no way of capturing the screen is available");
        m_current = -1;
        emit pictureTaken(ScreenPicture::none(m_reasons.join(QStringLiteral("; "))));
        return;
    }
    // Set before the start, because an immediate backend emits finished() from inside start(), and
    // backendFinished() drops an answer whose index is not the current one.
    m_current = index;
    if (m_held)
        m_chain[size_t(index)]->startHeld();
    else
        m_chain[size_t(index)]->start();
}

void ScreenCapture::backendFinished(int index, const ScreenPicture &picture)
{
    // A late answer of a backend given up on has no one waiting for it.
    if (index != m_current)
        return;
    if (!picture.isEmpty()) {
        // Idle again before the signal goes out, so a receiver may call request() straight from
        // its slot.
        m_current = -1;
        emit pictureTaken(picture);
        return;
    }
    // Reasons gather in chain order, for example "Qt screen grab: there is no screen", and are
    // joined with "; " if the last backend fails too.
    m_reasons << m_chain[size_t(index)]->name() + QStringLiteral(": ") + picture.whyEmpty();
    tryBackend(index + 1);
}

void ScreenCapture::cancel()
{
    if (!busy())
        return;
    CaptureBackend &waiting = *m_chain[size_t(m_current)];
    // Cleared before the backend is told: its empty answer may come during cancel(), and
    // backendFinished() would otherwise take it for a failure and try the next backend. The one
    // answer to the request is the signal below.
    m_current = -1;
    waiting.cancel();
    emit pictureTaken(ScreenPicture::none(QStringLiteral("the screenshot was cancelled")));
}

void ScreenCapture::keepWarm()
{
    for (const auto &backend : m_chain)
        backend->keepWarm();
}

void ScreenCapture::releaseMemory()
{
    for (const auto &backend : m_chain)
        backend->releaseMemory();
}

void ScreenCapture::setWaitNotice(const std::function<void(bool)> &notice)
{
    for (const auto &backend : m_chain)
        backend->setWaitNotice(notice);
}

void ScreenCapture::setStageReporter(const std::function<void(const char *)> &reporter)
{
    for (const auto &backend : m_chain)
        backend->setStageReporter(reporter);
}

std::vector<QString> ScreenCapture::backendNames() const
{
    std::vector<QString> names;
    for (const auto &backend : m_chain)
        names.push_back(backend->name());
    return names;
}
