/*
 * Checks how ScreenCapture goes through an ordered chain of backends, and how the session decides
 * which chain it gets. Backends with a fixed result and a call counter show both what came back
 * and who was asked. The tests of the real chains compare names only and grab nothing. A picture
 * that is empty carries a reason, and the capture gathers these reasons when no backend delivers.
 */
#include "capture/ScreenCapture.h"

#include <QtTest>

namespace {

class FixedBackend : public CaptureBackend
{
public:
    FixedBackend(QString name, ScreenPicture picture, int *calls)
        : m_name(std::move(name)), m_picture(std::move(picture)), m_calls(calls)
    { }
    QString name() const override { return m_name; }
    ScreenPicture grab() override
    {
        ++*m_calls;
        return m_picture;
    }

private:
    QString m_name;
    ScreenPicture m_picture;
    // Points to a counter in the test, because the backend itself is moved into the chain and out
    // of the test's reach.
    int *m_calls;
};

// Red grows with x up to 15 x 16 = 240 and green with y up to 8 x 28 = 224, so no two pixels are
// alike and a shifted or mirrored copy would not compare equal.
QImage sample()
{
    QImage image(16, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 28, 200));
    return image;
}

} // namespace

class ScreenCaptureTest : public QObject
{
    Q_OBJECT
private slots:
    void theFirstBackendThatCapturesWins()
    {
        int firstCalls = 0, secondCalls = 0, thirdCalls = 0;
        std::vector<std::unique_ptr<CaptureBackend>> chain;
        chain.push_back(
            std::make_unique<FixedBackend>("fast", ScreenPicture::none("no shm"), &firstCalls));
        chain.push_back(std::make_unique<FixedBackend>(
            "generic", ScreenPicture::fromImage(sample()), &secondCalls));
        // Its picture is empty, but that never matters: the count of 0 below shows that the chain
        // stopped at the second backend.
        chain.push_back(std::make_unique<FixedBackend>(
            "spare", ScreenPicture::fromImage(QImage()), &thirdCalls));
        ScreenCapture capture(std::move(chain));
        const ScreenPicture picture = capture.takeSnapshot();
        QCOMPARE(picture.image(), sample());
        QCOMPARE(firstCalls, 1);
        QCOMPARE(secondCalls, 1);
        QCOMPARE(thirdCalls, 0);
    }

    void whenAllFailTheResultSaysWhy()
    {
        int calls = 0;
        std::vector<std::unique_ptr<CaptureBackend>> chain;
        chain.push_back(
            std::make_unique<FixedBackend>("fast", ScreenPicture::none("no shm"), &calls));
        chain.push_back(
            std::make_unique<FixedBackend>("generic", ScreenPicture::none("no screen"), &calls));
        const ScreenPicture picture = ScreenCapture(std::move(chain)).takeSnapshot();
        QVERIFY(picture.isEmpty());
        // Each reason is prefixed with its backend's name, so a failure of the whole chain still
        // tells them apart.
        QVERIFY(picture.whyEmpty().contains("fast: no shm"));
        QVERIFY(picture.whyEmpty().contains("generic: no screen"));
        // A chain with no backends has no reasons to gather, yet the result must still say
        // something.
        QVERIFY(!ScreenCapture({}).takeSnapshot().whyEmpty().isEmpty());
    }

    void platformChainEndsWithTheToolkitsGrab()
    {
        const auto names = ScreenCapture::forPlatform().backendNames();
        QVERIFY(!names.empty());
        QCOMPARE(names.back(), QStringLiteral("Qt screen grab"));
    }

    // Which session the toolkit's platform and the environment tell, and the capture chain that
    // follows: under Wayland the portal comes first, also for an X client through XWayland.
    void theSessionChoosesTheCaptureChain_data()
    {
        // The first three columns are the inputs of sessionFrom, the last two what must come of
        // them.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<int>("session");
        QTest::addColumn<QStringList>("chain");
        const QString portal = "desktop portal screenshot", shm = "X11 shared-memory grab",
                      qt = "Qt screen grab";
        QTest::newRow("X11") << "xcb"
                             << ""
                             << "x11" << int(Session::X11) << QStringList { shm, qt };
        // With neither a Wayland display nor a session type, "xcb" alone means plain X11.
        QTest::newRow("X11, no session type") << "xcb"
                                              << ""
                                              << "" << int(Session::X11) << QStringList { shm, qt };
        QTest::newRow("Wayland") << "wayland"
                                 << "wayland-0"
                                 << "wayland" << int(Session::Wayland)
                                 << QStringList { portal, qt };
        // The platform's name is enough here: the session type is empty and the name is not
        // exactly "wayland".
        QTest::newRow("Wayland, EGL plugin")
            << "wayland-egl"
            << "wayland-0"
            << "" << int(Session::Wayland) << QStringList { portal, qt };
        QTest::newRow("XWayland") << "xcb"
                                  << "wayland-0"
                                  << "wayland" << int(Session::XWaylandInWayland)
                                  << QStringList { portal, shm, qt };
        // The session type by itself must reveal Wayland behind an X client; otherwise the portal
        // would be left out of the chain.
        QTest::newRow("XWayland, WAYLAND_DISPLAY unset")
            << "xcb"
            << ""
            << "wayland" << int(Session::XWaylandInWayland) << QStringList { portal, shm, qt };
        // The platform outweighs the environment: both variables speak of Wayland, yet only the
        // toolkit's own grab is left.
        QTest::newRow("offscreen") << "offscreen"
                                   << "wayland-0"
                                   << "wayland" << int(Session::Other) << QStringList { qt };
    }

    void theSessionChoosesTheCaptureChain()
    {
        QFETCH(QString, platform);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, sessionType);
        QFETCH(int, session);
        QFETCH(QStringList, chain);
#if !defined(TAVRIN_HAVE_DBUS) || !defined(TAVRIN_HAVE_X11)
        // Skips each row before its first check, so such a build does not test sessionFrom here
        // either.
        QSKIP("a build without the portal or X11 has a shorter chain");
#endif
        const Session told = sessionFrom(platform, waylandDisplay, sessionType);
        QCOMPARE(int(told), session);
        QStringList names;
        for (const QString &name : ScreenCapture::forSession(told).backendNames())
            names << name;
        QCOMPARE(names, chain);
    }

    void bytesThatAreNoPictureGiveAnEmptyOne()
    {
        // A picture made from nothing and one made from a null QImage both count as empty.
        QVERIFY(ScreenPicture().isEmpty());
        QVERIFY(ScreenPicture::fromImage(QImage()).isEmpty());
    }
};

QTEST_MAIN(ScreenCaptureTest)
#include "test_screen_capture.moc"
