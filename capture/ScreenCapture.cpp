#include "ScreenCapture.h"

#include "QtScreenGrab.h"
#ifdef TAVRIN_HAVE_DBUS
#include "PortalScreenshot.h"
#endif
#ifdef TAVRIN_HAVE_X11
#include "X11ShmGrab.h"
#endif

#include <QGuiApplication>
#include <QStringList>

ScreenCapture::ScreenCapture(std::vector<std::unique_ptr<CaptureBackend>> chain)
    : m_chain(std::move(chain))
{ }

ScreenCapture ScreenCapture::forPlatform()
{
    std::vector<std::unique_ptr<CaptureBackend>> chain;
#ifdef TAVRIN_HAVE_DBUS
    // On Wayland only the desktop portal sees the whole screen.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        chain.push_back(std::make_unique<PortalScreenshot>());
#endif
#ifdef TAVRIN_HAVE_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        chain.push_back(std::make_unique<X11ShmGrab>());
#endif
    chain.push_back(std::make_unique<QtScreenGrab>());
    return ScreenCapture(std::move(chain));
}

ScreenPicture ScreenCapture::takeSnapshot()
{
    QStringList reasons;
    for (const auto &backend : m_chain) {
        ScreenPicture picture = backend->grab();
        if (!picture.isEmpty())
            return picture;
        reasons << backend->name() + QStringLiteral(": ") + picture.whyEmpty();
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

void ScreenCapture::releaseBuffers()
{
    for (const auto &backend : m_chain)
        backend->releaseBuffers();
}

void ScreenCapture::setStageReporter(const std::function<void(const char *)> &reporter)
{
    for (const auto &backend : m_chain)
        backend->setStageReporter(reporter);
}
