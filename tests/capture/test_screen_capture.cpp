// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ScreenCapture.h"
#include "capture/SettledCapture.h"
#include "platform/Platform.h"

#include <QtTest>

namespace {

// The tests drive ScreenCapture and SettledCapture with fake backends that hand out prepared
// pictures and count how they are called. A capture walks its chain of backends until one gives a
// picture, and reports the result through a signal. SettledCapture sits on top of it and may grab
// several frames before it settles on one. The fakes belong to the chain once it is built, so the
// tests look at them through counters or references taken earlier. The last tests check which
// backends the platform lines up for a session.
class FixedBackend : public ImmediateBackend
{
public:
    // The counter belongs to the test and must outlive the backend. Several backends may share
    // one.
    FixedBackend(QString name, ScreenPicture picture, int *calls)
        : m_name(std::move(name)), m_picture(std::move(picture)), m_calls(calls)
    { }
    QString name() const override { return m_name; }
    ScreenPicture grab() override
    {
        // Counted before the result is known, so a failing grab counts as well.
        ++*m_calls;
        return m_picture;
    }

private:
    QString m_name;
    ScreenPicture m_picture;
    int *m_calls;
};

// A backend that answers only when told to, as the desktop's portal does.
class LateBackend : public CaptureBackend
{
public:
    QString name() const override { return "late"; }
    // Emits nothing, so the capture stays busy until the test calls answer().
    void start() override { ++starts; }
    // Does not emit finished either: the answer to a cancel has to come from the capture itself.
    void cancel() override { ++cancels; }
    // Can be called at any time, even after a cancel, to play an answer that comes too late.
    void answer(const ScreenPicture &picture) { emit finished(picture); }
    int starts = 0;
    int cancels = 0;
};

// Frames of a desktop that is still changing, one a grab; the last one holds.
class FramesBackend : public ImmediateBackend
{
public:
    // The list must hold at least one frame, since grab() falls back on the first.
    explicit FramesBackend(QList<QImage> frames) : m_frames(std::move(frames)) { }
    QString name() const override { return "frames"; }
    ScreenPicture grab() override
    {
        ++grabs;
        // Frames are taken off until one is left, which is then repeated: red, green gives red,
        // green, green and so on.
        return ScreenPicture::fromImage(
            m_frames.size() > 1 ? m_frames.takeFirst() : m_frames.first());
    }
    int grabs = 0;

private:
    QList<QImage> m_frames;
};

// Pixels the window system keeps: nothing to read in these tests.
class KeptScreen : public HeldScreen
{
public:
    // Empty with a reason, so a test that read the pixels after all would notice.
    ScreenPicture read() const override { return ScreenPicture::none("not read here"); }
    bool showIn(unsigned long) const override { return true; }
    void stopShowingIn(unsigned long) const override { }
    void resume() const override { }
};

// A backend that can leave the picture with the window system, as the X server's copy does.
class HoldingBackend : public FramesBackend
{
public:
    using FramesBackend::FramesBackend;
    // Answers within the call and leaves grabs alone, so the two counters tell a held picture from
    // a grabbed one.
    void startHeld() override
    {
        ++held;
        emit finished(ScreenPicture::held(std::make_shared<KeptScreen>()));
    }
    bool holdsPictures() const override { return true; }
    int held = 0;
};

// A plain frame, so two frames are equal exactly when their colours are. The size matches the
// rectangle of the vanishing window in the tests.
QImage filled(QRgb colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A capture whose chain is the one backend.
std::unique_ptr<ScreenCapture> captureBy(std::unique_ptr<CaptureBackend> backend)
{
    // Filled by push_back because a braced list copies its elements, and a unique_ptr cannot be
    // copied.
    std::vector<std::unique_ptr<CaptureBackend>> chain;
    chain.push_back(std::move(backend));
    return std::make_unique<ScreenCapture>(std::move(chain));
}

// Asks for one picture and waits up to five seconds for it. If none comes, the result is a default
// picture, which is empty.
ScreenPicture snapshot(ScreenCapture &capture)
{
    // The spy must exist before the request: an immediate backend may answer inside request(), and
    // the signal would be missed. For the same reason the wait below is skipped when an answer is
    // already there.
    QSignalSpy taken(&capture, &ScreenCapture::pictureTaken);
    capture.request();
    if (taken.isEmpty())
        taken.wait(5000);
    return taken.isEmpty() ? ScreenPicture() : taken.first().first().value<ScreenPicture>();
}

// No two pixels have the same colour, so a shifted or mirrored picture does not compare equal. The
// values stay in range: at most 15 * 16 = 240 for red and 8 * 28 = 224 for green.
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
    // The first backend fails, the second delivers, and the third must not be called at all.
    void theFirstBackendThatCapturesWins()
    {
        int firstCalls = 0, secondCalls = 0, thirdCalls = 0;
        std::vector<std::unique_ptr<CaptureBackend>> chain;
        chain.push_back(
            std::make_unique<FixedBackend>("fast", ScreenPicture::none("no shm"), &firstCalls));
        chain.push_back(std::make_unique<FixedBackend>(
            "generic", ScreenPicture::fromImage(sample()), &secondCalls));
        chain.push_back(std::make_unique<FixedBackend>(
            "spare", ScreenPicture::fromImage(QImage()), &thirdCalls));
        ScreenCapture capture(std::move(chain));
        const ScreenPicture picture = snapshot(capture);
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
        ScreenCapture capture(std::move(chain));
        const ScreenPicture picture = snapshot(capture);
        QVERIFY(picture.isEmpty());
        // Each reason comes with the name of the backend that gave it, and a later failure does
        // not replace an earlier one.
        QVERIFY(picture.whyEmpty().contains("fast: no shm"));
        QVERIFY(picture.whyEmpty().contains("generic: no screen"));
        // With no backends nobody supplies a reason, yet the empty picture must still carry one.
        ScreenCapture none({});
        QVERIFY(!snapshot(none).whyEmpty().isEmpty());
    }

    // A backend that answers later is waited for without a wait: the answer comes from the event
    // loop, and a cancel answers at once, once, with nothing from the late backend after it.
    void aLateAnswerComesOnceAndACancelEndsTheWait()
    {
        auto late = std::make_unique<LateBackend>();
        // Taken before the move: ownership passes to the chain, but the object stays where it is,
        // so the reference holds as long as the capture lives.
        LateBackend &backend = *late;
        const auto owned = captureBy(std::move(late));
        ScreenCapture &capture = *owned;
        QSignalSpy taken(&capture, &ScreenCapture::pictureTaken);
        capture.request();
        // A request made while one is running does not start the backend again, and one answer
        // serves both.
        capture.request();
        QCOMPARE(backend.starts, 1);
        QVERIFY(capture.busy() && taken.isEmpty());
        backend.answer(ScreenPicture::fromImage(sample()));
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().first().value<ScreenPicture>().image(), sample());

        // The answer above ended the first request, so this one starts afresh and can be
        // cancelled.
        capture.request();
        capture.cancel();
        QCOMPARE(backend.cancels, 1);
        // The cancel is answered within the call, without a turn of the event loop.
        QCOMPARE(taken.size(), 2);
        QVERIFY(taken.last().first().value<ScreenPicture>().whyEmpty().contains("cancelled"));
        // The backend answers although it was cancelled. The count must stay at two, or the caller
        // would get a second picture for one request.
        backend.answer(ScreenPicture::fromImage(sample()));
        QCOMPARE(taken.size(), 2);
        QVERIFY(!capture.busy());
    }

    // The ink taken out of sight over the live desktop: the programs below repaint what it
    // uncovers, so the picture is the first one that stayed the same for two frames.
    void anUncoveredDesktopIsTakenOnceItHoldsStill()
    {
        // The desktop changes twice and then holds still on blue. The grey frame at the end shows
        // up if the capture grabs for longer than it needs to.
        const QList<QImage> frames { filled(0xff0000), filled(0x00ff00), filled(0x0000ff),
            filled(0x0000ff), filled(0x0000ff), filled(0x808080) };
        auto moving = std::make_unique<FramesBackend>(frames);
        FramesBackend &backend = *moving;
        const auto capture = captureBy(std::move(moving));
        const auto platform = Platform::make(Session::Other);
        SettledCapture settled(*capture, *platform);
        QSignalSpy taken(&settled, &SettledCapture::taken);
        // One window that just vanished is enough to make the capture compare frames.
        settled.take({ { QRect(0, 0, 40, 30), QImage(), 0 } });
        // take() returns at once, and the picture comes later from the event loop.
        QVERIFY(settled.busy() && taken.isEmpty());
        QVERIFY(taken.wait(5000));
        QCOMPARE(taken.first().first().value<ScreenPicture>().image(), filled(0x0000ff));
        // Red, green and three times blue: the first blue differs from the frame before it, and
        // the next two repeat it. The grey sixth frame is not reached.
        QCOMPARE(backend.grabs, 5);
        QVERIFY(!settled.busy());
    }

    // Nothing hidden a moment ago: the first grab is the picture.
    void withNothingVanishingTheFirstGrabIsThePicture()
    {
        // The second frame differs, so taking it instead of the first would be noticed.
        auto moving
            = std::make_unique<FramesBackend>(QList<QImage> { filled(0xff0000), filled(0x00ff00) });
        const auto capture = captureBy(std::move(moving));
        const auto platform = Platform::make(Session::Other);
        SettledCapture settled(*capture, *platform);
        QSignalSpy taken(&settled, &SettledCapture::taken);
        // An empty list says that nothing has vanished, so there is nothing to wait for.
        settled.take({});
        QVERIFY(taken.wait(5000));
        QCOMPARE(taken.first().first().value<ScreenPicture>().image(), filled(0xff0000));
        // Cancelled before its turn, a picture is given up at once.
        settled.take({});
        // No event loop has run since take(), so the grab has not had its turn. The cancel still
        // gives an answer, within the call.
        settled.cancel();
        QCOMPARE(taken.size(), 2);
        QVERIFY(taken.last().first().value<ScreenPicture>().whyEmpty().contains("cancelled"));
        // Lets the event loop run, so that a grab left over from before the cancel would show up
        // as a third picture.
        QTest::qWait(20);
        QCOMPARE(taken.size(), 2);
    }

    // A held picture is asked for only where it will do: no frames to compare, and asked for by
    // the caller; what must be read before it is read first, and only then.
    void aHeldPictureOnlyWhereNoFramesAreCompared_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("uncovering");
        // The expected result: held when it was asked for and nothing vanishes, and otherwise
        // grabbed.
        QTest::addColumn<bool>("held");
        QTest::newRow("asked, nothing vanishing") << true << false << true;
        QTest::newRow("asked, the ink uncovering the desktop") << true << true << false;
        QTest::newRow("not asked") << false << false << false;
    }

    void aHeldPictureOnlyWhereNoFramesAreCompared()
    {
        QFETCH(bool, asked);
        QFETCH(bool, uncovering);
        QFETCH(bool, held);
        auto holding = std::make_unique<HoldingBackend>(QList<QImage> { filled(0xff0000) });
        HoldingBackend &backend = *holding;
        const auto capture = captureBy(std::move(holding));
        // The capture passes on what its backend can do.
        QVERIFY(capture->holdsPictures());
        const auto platform = Platform::make(Session::Other);
        SettledCapture settled(*capture, *platform);
        int readsBefore = 0;
        settled.setBeforeHeldGrab([&] {
            // Still zero here, which proves that the callback runs before the picture is held. On
            // failure QCOMPARE leaves the callback early, so the count below is wrong too.
            QCOMPARE(backend.held, 0);
            ++readsBefore;
        });
        QSignalSpy taken(&settled, &SettledCapture::taken);
        QList<VanishingWindows::Window> vanishing;
        // A vanished window calls for comparing frames, and a held picture has no pixels at hand
        // to compare.
        if (uncovering)
            vanishing.push_back({ QRect(0, 0, 40, 30), QImage(), 0 });
        settled.take(vanishing, asked);
        QVERIFY(taken.wait(5000));
        const ScreenPicture picture = taken.first().first().value<ScreenPicture>();
        QCOMPARE(picture.isHeld(), held);
        // A held picture is not empty, although its pixels have not been read.
        QVERIFY(!picture.isEmpty());
        QCOMPARE(backend.held, held ? 1 : 0);
        // The callback belongs to the held way alone: an ordinary grab must not trigger it.
        QCOMPARE(readsBefore, held ? 1 : 0);
        // Just one of the two ways is used: a held picture goes without any grab.
        QCOMPARE(backend.grabs > 0, !held);
    }

    // Runs on whatever platform the test finds, so it checks just the end of the chain and not its
    // length.
    void platformChainEndsWithTheToolkitsGrab()
    {
        std::vector<QString> names;
        for (const auto &backend : Platform::detect()->captureBackends())
            names.push_back(backend->name());
        // Must come before back(), which is undefined on an empty vector. A failed QVERIFY leaves
        // the test.
        QVERIFY(!names.empty());
        QCOMPARE(names.back(), QStringLiteral("Qt screen grab"));
    }

    // Which session the toolkit's platform and the environment tell, and the capture chain that
    // follows: under Wayland the portal comes first, also for an X client through XWayland.
    void theSessionChoosesTheCaptureChain_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("sessionType");
        // Passed as an int, which needs no metatype declaration.
        QTest::addColumn<int>("session");
        QTest::addColumn<QStringList>("chain");
        const QString portal = "desktop portal screenshot", shm = "X11 shared-memory grab",
                      qt = "Qt screen grab";
        QTest::newRow("X11") << "xcb"
                             << ""
                             << "x11" << int(Session::X11) << QStringList { shm, qt };
        QTest::newRow("X11, no session type") << "xcb"
                                              << ""
                                              << "" << int(Session::X11) << QStringList { shm, qt };
        QTest::newRow("Wayland") << "wayland"
                                 << "wayland-0"
                                 << "wayland" << int(Session::Wayland)
                                 << QStringList { portal, qt };
        // The plugin's longer name counts as Wayland too, even when no session type is given.
        QTest::newRow("Wayland, EGL plugin")
            << "wayland-egl"
            << "wayland-0"
            << "" << int(Session::Wayland) << QStringList { portal, qt };
        QTest::newRow("XWayland") << "xcb"
                                  << "wayland-0"
                                  << "wayland" << int(Session::XWaylandInWayland)
                                  << QStringList { portal, shm, qt };
        // The session type alone is enough to tell an X client under Wayland from one on a plain X
        // server.
        QTest::newRow("XWayland, WAYLAND_DISPLAY unset")
            << "xcb"
            << ""
            << "wayland" << int(Session::XWaylandInWayland) << QStringList { portal, shm, qt };
        // The toolkit's platform outweighs the environment: both variables speak of Wayland, but
        // an offscreen program gets neither the portal nor the X11 grab.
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
        // Skips each row before any check, since the expected chains name both backends.
        QSKIP("a build without the portal or X11 has a shorter chain");
#endif
        // The three values are passed in, so the rows need not change the environment of the
        // test's own process.
        const Session told = sessionFrom(platform, waylandDisplay, sessionType);
        QCOMPARE(int(told), session);
        QStringList names;
        for (const auto &backend : Platform::make(told)->captureBackends())
            names << backend->name();
        // Compares the order as well as the names, since the first backend that delivers wins.
        QCOMPARE(names, chain);
    }

    void bytesThatAreNoPictureGiveAnEmptyOne()
    {
        // A picture made from nothing and one made from a null image are both empty, so callers
        // can test for failure in one way.
        QVERIFY(ScreenPicture().isEmpty());
        QVERIFY(ScreenPicture::fromImage(QImage()).isEmpty());
    }
};

// Provides the application object and its event loop, without which the waits for later answers
// would not get any.
QTEST_MAIN(ScreenCaptureTest)
#include "test_screen_capture.moc"
