/*
 * Builds a list of capture backends suited to the session and tries them in order until one
 * delivers a picture. The reasons given by failed backends are collected and joined into the empty
 * result. Warming, cancelling, stage reports and wait notices are passed on to every backend in
 * the chain. A cancel() takes effect while takeSnapshot() is still inside a backend's grab(), and
 * m_cancelled carries it to the loop there.
 */
#include "ScreenCapture.h"

#include "QtScreenGrab.h"
#ifdef TAVRIN_HAVE_DBUS
#include "PortalScreenshot.h"
#endif
#ifdef TAVRIN_HAVE_X11
#include "X11ShmGrab.h"
#endif

#include <QStringList>

ScreenCapture::ScreenCapture(std::vector<std::unique_ptr<CaptureBackend>> chain)
    : m_chain(std::move(chain))
{ }

ScreenCapture ScreenCapture::forPlatform()
{
    return forSession(currentSession());
}

ScreenCapture ScreenCapture::forSession(Session session)
{
    std::vector<std::unique_ptr<CaptureBackend>> chain;
#ifdef TAVRIN_HAVE_DBUS
    // Under Wayland only the desktop portal sees the whole screen, also for an XWayland client,
    // whose X server holds the other X clients' windows only.
    if (underWayland(session))
        chain.push_back(std::make_unique<PortalScreenshot>());
#endif
#ifdef TAVRIN_HAVE_X11
    if (talksX11(session))
        chain.push_back(std::make_unique<X11ShmGrab>());
#endif
    // Added last and without a condition, so a chain built here is never empty.
    chain.push_back(std::make_unique<QtScreenGrab>());
    return ScreenCapture(std::move(chain));
}

void ScreenCapture::keepWarm()
{
    for (const auto &backend : m_chain)
        backend->keepWarm();
}

void ScreenCapture::cancel()
{
    m_cancelled = true;
    for (const auto &backend : m_chain)
        backend->cancel();
}

ScreenPicture ScreenCapture::takeSnapshot()
{
    QStringList reasons;
    // Cleared first, so a cancel() from before this call does not stop the loop.
    m_cancelled = false;
    for (const auto &backend : m_chain) {
        ScreenPicture picture = backend->grab();
        // A picture that arrives is returned even if cancel() came meanwhile; the flag counts only
        // after a failed grab.
        if (!picture.isEmpty())
            return picture;
        reasons << backend->name() + QStringLiteral(": ") + picture.whyEmpty();
        if (m_cancelled)
            return ScreenPicture::none(QStringLiteral("the screenshot was cancelled"));
    }
    if (reasons.isEmpty())
        reasons << QStringLiteral("no way of capturing the screen is available");
    return ScreenPicture::none(reasons.join(QStringLiteral("; ")));
}

void ScreenCapture::setWaitNotice(const std::function<void(bool)> &notice)
{
    for (const auto &backend : m_chain)
        backend->setWaitNotice(notice);
}

std::vector<QString> ScreenCapture::backendNames() const
{
    std::vector<QString> names;
    for (const auto &backend : m_chain)
        names.push_back(backend->name());
    return names;
}

void ScreenCapture::setStageReporter(const std::function<void(const char *)> &reporter)
{
    for (const auto &backend : m_chain)
        backend->setStageReporter(reporter);
}
