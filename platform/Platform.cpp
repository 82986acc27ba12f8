// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"

#include "capture/QtScreenGrab.h"
#ifdef TAVRIN_HAVE_DBUS
#include "wayland/PortalHotkey.h"
#include "wayland/PortalScreenshot.h"
#endif
#ifdef TAVRIN_HAVE_X11
#include "x11/X11Platform.h"
#include "x11/X11ShmGrab.h"
#endif

#ifdef Q_OS_WIN
#include "windows/WindowsPlatform.h"
#endif

#include <QGuiApplication>

namespace {

// A native Wayland client: the compositor places every window and shows what it likes.
class WaylandPlatform : public Platform
{
public:
    // Picks the Platform that fits the session and holds the plain answers a platform gives when
    // it has nothing better. detect() gathers the session and desktop from the toolkit and the
    // environment, and make() builds the object from those values. The Wayland constructor records
    // in the shared members what the session allows; captureBackends() later reads the session and
    // the portal setting from there. A session whose support is not built in ends as a
    // ToolkitPlatform.
    WaylandPlatform(const QString &currentDesktop, const QString &swaySocket)
    {
        m_session = Session::Wayland;
        m_placesWindows = false;
        m_compositor = true;
        switch (waylandSeeThrough(currentDesktop, swaySocket)) {
        case WaylandSeeThrough::FullScreen:
            m_liveDesktop = LiveDesktop::ThroughItself;
            break;
        case WaylandSeeThrough::Cover:
            m_liveDesktop = LiveDesktop::ThroughItselfNotFullScreen;
            break;
        case WaylandSeeThrough::None:
            m_liveDesktop = LiveDesktop::None;
            break;
        }
        m_portalRefusalIsAFailure = asksNobody(currentDesktop);
    }

#ifdef TAVRIN_HAVE_DBUS
    // The desktop portal's global shortcuts, where the desktop offers them: the answer comes
    // later, a refusal by hotkeyRefused().
    bool grabHotkey(QString *) override
    {
        // A second call finds the object and does nothing more, so the shortcut is not requested
        // twice and its signals are not connected twice. True means only that the request is under
        // way: `problem` is left alone, and a refusal comes by signal.
        if (!m_hotkey) {
            m_hotkey = new PortalHotkey(
                PortalHotkey::tr("开始或结束写字"), QStringLiteral("LOGO+ALT+d"), this);
            connect(m_hotkey, &PortalHotkey::pressed, this, &Platform::hotkeyPressed);
            connect(m_hotkey, &PortalHotkey::refused, this, &Platform::hotkeyRefused);
            m_hotkey->start();
        }
        return true;
    }

private:
    PortalHotkey *m_hotkey = nullptr;
#endif
};

// Neither X11 nor Wayland: the toolkit does everything (offscreen, another system).
class ToolkitPlatform : public Platform
{
public:
    // Overrides nothing, so grabHotkey(), anyMapped() and shownMenus() give the base answers
    // below.
    ToolkitPlatform() = default;
};

} // namespace

std::unique_ptr<Platform> Platform::detect()
{
    // Needs the QGuiApplication to exist already, since the platform name is empty before that.
    return make(
        sessionFrom(QGuiApplication::platformName(), qEnvironmentVariable("WAYLAND_DISPLAY"),
            qEnvironmentVariable("XDG_SESSION_TYPE")),
        qEnvironmentVariable("XDG_CURRENT_DESKTOP"), qEnvironmentVariable("SWAYSOCK"));
}

// Looks at its arguments rather than the environment, so a caller can ask for any session's
// platform directly.
std::unique_ptr<Platform> Platform::make(
    Session session, const QString &currentDesktop, const QString &swaySocket)
{
    switch (session) {
    case Session::Wayland:
        return std::make_unique<WaylandPlatform>(currentDesktop, swaySocket);
    case Session::X11:
    case Session::XWaylandInWayland:
#ifdef TAVRIN_HAVE_X11
        // Both kinds of X session share this class; the first argument tells it whether a Wayland
        // compositor lies beneath.
        return std::make_unique<X11Platform>(
            session == Session::XWaylandInWayland, asksNobody(currentDesktop));
#else
        // Leaves the switch for the ToolkitPlatform at the end, as the other breaks do.
        break;
#endif
    case Session::Windows:
#ifdef Q_OS_WIN
        return std::make_unique<WindowsPlatform>();
#else
        break;
#endif
    case Session::Other:
        break;
    }
    return std::make_unique<ToolkitPlatform>();
}

Platform::~Platform() = default;

// Builds the list in a fixed order. With D-Bus and X11 built in, an XWayland session gets the
// portal, the X11 grab and the toolkit's grab; native Wayland gets the first and last, plain X11
// the last two.
std::vector<std::unique_ptr<CaptureBackend>> Platform::captureBackends() const
{
    std::vector<std::unique_ptr<CaptureBackend>> chain;
#ifdef TAVRIN_HAVE_DBUS
    // Under Wayland only the desktop portal sees the whole screen, also for an XWayland client,
    // whose X server holds the other X clients' windows only.
    if (m_session == Session::Wayland || m_session == Session::XWaylandInWayland)
        chain.push_back(std::make_unique<PortalScreenshot>(
            PortalScreenshot::answerTimeoutMs, QSize(), m_portalRefusalIsAFailure));
#endif
#ifdef TAVRIN_HAVE_X11
    if (m_session == Session::X11 || m_session == Session::XWaylandInWayland)
        chain.push_back(std::make_unique<X11ShmGrab>());
#endif
    // Added whatever the session or build, so the list is never empty.
    chain.push_back(std::make_unique<QtScreenGrab>());
    return chain;
}

bool Platform::grabHotkey(QString *problem)
{
    // The reason is optional: a null pointer is skipped and the answer is still false.
    if (problem)
        *problem = QStringLiteral("this desktop lets no program take a key of its own");
    return false;
}

bool Platform::anyMapped(const std::vector<unsigned long> &) const
{
    return false;
}

std::vector<Platform::OtherWindow> Platform::shownMenus(const std::vector<unsigned long> &) const
{
    return {};
}

void Platform::setCompositor(bool running)
{
    // A report that changes nothing ends here, so listeners hear of real changes only.
    if (running == m_compositor)
        return;
    // Stored before the signal goes out, so that a directly connected slot that reads the state
    // finds the new one.
    m_compositor = running;
    emit compositorChanged(running);
}
