// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckedProcess.h"
#include "TavrinProcess.h"
#include "WaylandSession.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QtTest>
#include <linux/input-event-codes.h>

namespace {

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 40;
}

} // namespace

// Tavrin on GNOME's Wayland desktop (GNOME Shell, its portal, no tray), on an account whose
// portal has never been asked for a screenshot: the first switch-on makes the desktop ask the
// user whether applications may take screenshots.
class GnomeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        session
            = std::make_unique<WaylandSession>(QSize(1920, 1080), WaylandSession::Desktop::Gnome);
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        program = session->install(TAVRIN_BINARY);
        QVERIFY(!program.isEmpty() && !session->install(TAVRIN_APP_BINARY).isEmpty());
        const QString remote = session->install(TEST_GNOME_REMOTE);
        QVERIFY(!remote.isEmpty());
        QVERIFY2(session->startGnomeRemote(remote), qPrintable(session->error()));
        // The shell starts in its overview; Esc leaves it for the desktop, which gets a picture
        // whose every pixel tells its place.
        QVERIFY(session->pressKey(KEY_ESC));
        QVERIFY(setWallpaper(0));
        const QImage pattern = desktopPattern(session->screenSize());
        QVERIFY(waitUntil(
            [&] {
                const QImage screen = session->grabScreen();
                return !screen.isNull() && differingPixels(screen, pattern, middle(), 2) == 0;
            },
            30000));
    }

    void cleanupTestCase()
    {
        tavrin.reset();
        session.reset();
    }

    // Without a tray, a second start switches on. The desktop asks first; Tavrin waits for the
    // user however long that takes (past any time limit on the portal's answer), and freezes the
    // desktop as soon as the user allows.
    void theFirstSwitchOnWaitsForTheUsersAllow()
    {
        tavrin = std::make_unique<CheckedProcess>(
            session->command(program, {}), session->environment(), true);
        // No tray: the desktop's notification says how to switch drawing mode.
        const QImage pattern = desktopPattern(session->screenSize());
        const QRect banner(session->screenSize().width() / 2 - 200, 45, 400, 50);
        QVERIFY(waitUntil(
            [&] {
                return differingPixels(session->grabScreen(), pattern, banner, 8)
                    > banner.width() * banner.height() / 2;
            },
            15000));
        desktop = session->grabScreen();
        QVERIFY(session->run(program, {}));
        QVERIFY(waitUntil([&] { return questionShown(); }, 30000));
        // The user reads the question for a while: Tavrin keeps waiting (no white page, no
        // message), the question stays.
        QVERIFY(!waitUntil(
            [&] { return !questionShown() || tavrin->errorOutput().contains("无法截取屏幕"); },
            10000));
        QVERIFY(session->click(allowButton()));
        QVERIFY2(waitUntil([&] { return drawingModeShown(); }, 30000),
            qPrintable(tavrin->errorOutput()));
        QVERIFY2(
            !tavrin->errorOutput().contains("无法截取屏幕"), qPrintable(tavrin->errorOutput()));
        // The portal's picture files are read and deleted; none is left for the user to find.
        QDirIterator files(session->userFolder(), { "*.png", "*.jpg" }, QDir::Files | QDir::Hidden,
            QDirIterator::Subdirectories);
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
    }

    // The tool window lies over the picture of the black top bar with a background of its own.
    void theToolWindowIsReadableOverTheTopBar()
    {
        const QImage screen = session->grabScreen();
        const QRect top(12, 12, 240, 18);
        const int sameAsPicture
            = top.width() * top.height() - differingPixels(screen, desktop, top);
        QVERIFY2(sameAsPicture < top.width() * top.height() / 10,
            qPrintable(QString::number(sameAsPicture)));
    }

    void drawsAndEscSwitchesOff()
    {
        QVERIFY(session->drag(
            { { 700, 600 }, { 702, 600 }, { 800, 600 }, { 900, 600 }, { 1000, 600 } }));
        QVERIFY(waitUntil([&] { return isInk(session->grabScreen().pixel(850, 600)); }));
        QVERIFY(session->pressKey(KEY_ESC));
        QVERIFY(waitUntil([&] { return desktopShown(); }));
    }

    // GNOME shows nothing through a full-screen window and keeps any other below its top bar:
    // F leaves the picture frozen (not a black screen).
    void liveModeIsNotOfferedOnGnome()
    {
        QVERIFY(session->run(program, {}));
        QVERIFY(waitUntil([&] { return drawingModeShown(); }, 15000));
        QVERIFY(session->pressKey(KEY_F));
        QVERIFY(setWallpaper(1));
        QVERIFY(!waitUntil([&] { return !drawingModeShown(); }, 2000));
        QVERIFY(session->pressKey(KEY_ESC));
        QVERIFY(setWallpaper(0));
        QVERIFY(waitUntil([&] { return desktopShown(); }));
    }

    // The answer is stored: the next switch-ons freeze without a question.
    void theStoredAllowFreezesWithoutAsking()
    {
        QVERIFY(session->run(program, {}));
        bool asked = false;
        QVERIFY(waitUntil(
            [&] {
                asked = asked || questionShown();
                return drawingModeShown();
            },
            15000));
        QVERIFY(!asked);
        QVERIFY(session->run(program, {}));
        QVERIFY(waitUntil([&] { return desktopShown(); }));
    }

    void endsCleanly()
    {
        QCOMPARE(tavrin->stop(), 0);
        tavrin.reset();
    }

private:
    // The middle of the screen, away from the tool window, the hint and the notification.
    static QRect middle() { return QRect(350, 200, 1200, 350); }
    // A picture whose every pixel tells its place, as the desktop's wallpaper.
    bool setWallpaper(int variant) const
    {
        const QString wallpaper
            = session->scratchFolder() + QStringLiteral("/wallpaper%1.png").arg(variant);
        if (!desktopPattern(session->screenSize(), variant).save(wallpaper))
            return false;
        for (const char *key : { "picture-uri", "picture-uri-dark" })
            if (!session->run("gsettings",
                    { "set", "org.gnome.desktop.background", key,
                        QUrl::fromLocalFile(wallpaper).toString() }))
                return false;
        return true;
    }

    QPoint allowButton() const
    {
        return QPoint(
            session->screenSize().width() / 2 + 121, session->screenSize().height() / 2 + 96);
    }

    // The desktop's question "Allow Applications to Take Screenshots?", a fixed-size dialog in
    // the middle of the screen: its plain top edge is there.
    bool questionShown() const
    {
        const QImage screen = session->grabScreen();
        const QPoint centre(session->screenSize().width() / 2, session->screenSize().height() / 2);
        const QRect edge(centre + QPoint(-230, -112), QSize(460, 12));
        QImage plain(screen.size(), QImage::Format_RGB32);
        plain.fill(qRgb(48, 48, 48));
        return !screen.isNull() && differingPixels(screen, plain, edge, 2) == 0;
    }

    // The tool window over the frozen picture of the desktop (not a page waiting for it).
    bool drawingModeShown() const
    {
        const QImage screen = session->grabScreen();
        return !screen.isNull() && differingPixels(screen, desktop, QRect(20, 40, 200, 60)) > 2000
            && differingPixels(screen, desktop, middle()) == 0;
    }

    bool desktopShown() const
    {
        const QImage screen = session->grabScreen();
        return !screen.isNull() && differingPixels(screen, desktop, QRect(20, 40, 200, 60)) == 0
            && differingPixels(screen, desktop, middle()) == 0;
    }

    std::unique_ptr<WaylandSession> session;
    QString program;
    std::unique_ptr<CheckedProcess> tavrin;
    QImage desktop;
};

QTEST_MAIN(GnomeTest)
#include "test_wayland_gnome.moc"
