// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckedProcess.h"
#include "TavrinProcess.h"
#include "WaylandSession.h"

#include <QtTest>
#include <linux/input-event-codes.h>

namespace {

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 40;
}

} // namespace

// Tavrin on KDE Plasma's Wayland desktop (KWin, its panel, its portal), on an account that has
// never logged in to Plasma: no pictures folder, which the portal needs for its screenshots.
class PlasmaTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        session
            = std::make_unique<WaylandSession>(QSize(1920, 1080), WaylandSession::Desktop::Plasma);
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        program = session->install(TAVRIN_BINARY);
        QVERIFY(!program.isEmpty() && !session->install(TAVRIN_APP_BINARY).isEmpty());
        const QString pointer = session->install(TEST_POINTER);
        const QString shooter = session->install(TEST_KWIN_SHOT);
        QVERIFY(!pointer.isEmpty() && !shooter.isEmpty());
        session->setPointer(pointer);
        session->setScreenshooter(shooter);
        // The panel's wallpaper comes a while after the panel: the desktop is ready once its
        // middle shows a picture (not black) that stays.
        QImage previous;
        QVERIFY(waitUntil(
            [&] {
                const QImage screen = session->grabScreen();
                QImage black(session->screenSize(), QImage::Format_RGB32);
                black.fill(Qt::black);
                const bool settled = !screen.isNull() && !previous.isNull()
                    && differingPixels(screen, previous, middle()) == 0
                    && differingPixels(screen, black, middle())
                        > middle().width() * middle().height() / 2;
                previous = screen;
                return settled;
            },
            60000));
        // The portal's picture holds the pointer: it rests in a corner, away from what is compared.
        QVERIFY(session->click(QPoint(1900, 300)));
    }

    void cleanupTestCase()
    {
        tavrin.reset();
        session.reset();
    }

    void freezesOnAFreshAccount()
    {
        const QString pictures = session->userFolder() + "/Pictures";
        QVERIFY(!QFileInfo::exists(pictures));
        tavrin = std::make_unique<CheckedProcess>(
            session->command(program, {}), session->environment(), true);
        QVERIFY(waitUntil([&] { return !session->trayItems().isEmpty(); }, 30000));
        desktop = session->grabScreen();
        QVERIFY(session->run(program, {}));
        QVERIFY2(waitUntil([&] { return drawingModeShown(); }, 30000), qPrintable(said()));
        QVERIFY(QFileInfo(pictures).isDir());
        QVERIFY2(!tavrin->errorOutput().contains("refused"), qPrintable(tavrin->errorOutput()));
    }

    // The palette lies over the frozen picture with a background of its own.
    void theToolWindowIsOpaque()
    {
        const QImage screen = session->grabScreen();
        const QRect top(10, 10, 200, 32);
        const int sameAsPicture
            = top.width() * top.height() - differingPixels(screen, desktop, top);
        QVERIFY2(sameAsPicture < top.width() * top.height() / 10,
            qPrintable(QString::number(sameAsPicture)));
    }

    // The panel is under the drawing window: Esc is the way out.
    void drawsAndEscSwitchesOff()
    {
        QVERIFY(session->drag(
            { { 700, 600 }, { 702, 600 }, { 800, 600 }, { 900, 600 }, { 1000, 600 } }));
        QVERIFY(waitUntil([&] { return isInk(session->grabScreen().pixel(850, 600)); }));
        QVERIFY(session->pressKey(KEY_ESC));
        QVERIFY(waitUntil([&] { return desktopShown(); }));
    }

    // The panel's click on the icon reaches the program as the item's Activate call.
    void theTrayIconSwitchesOn()
    {
        const QStringList items = session->trayItems();
        QCOMPARE(items.size(), 1);
        QVERIFY(session->activateTrayItem(items.first()));
        QVERIFY2(waitUntil([&] { return drawingModeShown(); }, 30000), qPrintable(said()));
        QVERIFY(session->pressKey(KEY_ESC));
        QVERIFY(waitUntil([&] { return desktopShown(); }));
    }

    void aSecondStartTogglesTheRunningOne()
    {
        QVERIFY(session->run(program, {}));
        QVERIFY2(waitUntil([&] { return drawingModeShown(); }, 30000), qPrintable(said()));
        QVERIFY(session->run(program, {}));
        QVERIFY(waitUntil([&] { return desktopShown(); }));
    }

    // The program's own key, which the desktop's shortcuts give it, switches on and off.
    void theProgramsKeySwitchesOnAndOff()
    {
        QVERIFY2(
            !tavrin->errorOutput().contains("does not switch drawing mode"), qPrintable(said()));
        const QList<int> key { KEY_LEFTMETA, KEY_LEFTALT, KEY_D };
        QVERIFY(session->pressChord(key));
        QVERIFY2(waitUntil([&] { return drawingModeShown(); }, 30000), qPrintable(said()));
        QVERIFY(session->pressChord(key));
        QVERIFY(waitUntil([&] { return desktopShown(); }));
    }

    // F: a new wallpaper shows under the stroke.
    void liveModeShowsTheMovingDesktopUnderTheStroke()
    {
        QVERIFY(session->run(program, {}));
        QVERIFY2(waitUntil([&] { return drawingModeShown(); }, 30000), qPrintable(said()));
        QVERIFY(session->drag({ { 700, 600 }, { 702, 600 }, { 800, 600 }, { 1000, 600 } }));
        QVERIFY(waitUntil([&] { return isInk(session->grabScreen().pixel(850, 600)); }));
        QVERIFY(session->pressKey(KEY_F));
        const QImage moved = desktopPattern(session->screenSize(), 1);
        const QString wallpaper = session->userFolder() + "/wallpaper.png";
        QVERIFY(moved.save(wallpaper));
        QVERIFY(session->run("plasma-apply-wallpaperimage", { wallpaper }));
        const int area = middle().width() * middle().height();
        QImage screen;
        const bool shown = waitUntil(
            [&] {
                screen = session->grabScreen();
                return differingPixels(screen, moved, middle(), 8) < area / 100
                    && isInk(screen.pixel(850, 600));
            },
            30000);
        QVERIFY2(shown, qPrintable(QString::number(differingPixels(screen, moved, middle(), 8))));
        QVERIFY(session->pressKey(KEY_ESC));
        QVERIFY(waitUntil([&] {
            screen = session->grabScreen();
            return !isInk(screen.pixel(850, 600))
                && differingPixels(screen, moved, middle(), 8) < area / 100;
        }));
    }

    void endsCleanly()
    {
        QCOMPARE(tavrin->stop(), 0);
        tavrin.reset();
    }

private:
    // The middle of the screen, away from the palette, the hint and the pointer.
    static QRect middle() { return QRect(350, 200, 1200, 350); }

    // The palette over the frozen picture of the desktop (not a page waiting for it).
    bool drawingModeShown() const
    {
        const QImage screen = session->grabScreen();
        return !screen.isNull() && differingPixels(screen, desktop, QRect(20, 20, 200, 60)) > 2000
            && differingPixels(screen, desktop, middle()) == 0;
    }

    // What the program and the portal printed, for a switch-on that did not come.
    QString said() const
    {
        return tavrin->errorOutput() + "\nservices:\n" + session->servicesLog();
    }

    bool desktopShown() const
    {
        const QImage screen = session->grabScreen();
        return !screen.isNull() && differingPixels(screen, desktop, QRect(20, 20, 200, 60)) == 0
            && differingPixels(screen, desktop, middle()) == 0;
    }

    std::unique_ptr<WaylandSession> session;
    QString program;
    std::unique_ptr<CheckedProcess> tavrin;
    QImage desktop;
};

QTEST_MAIN(PlasmaTest)
#include "test_wayland_plasma.moc"
