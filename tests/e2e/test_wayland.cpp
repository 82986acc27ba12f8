// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckedProcess.h"
#include "TavrinProcess.h"
#include "WaylandSession.h"

#include <QtTest>
#include <sys/stat.h>

namespace {

// The pen's default colour, black.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 40;
}

} // namespace

// Tavrin on a Wayland desktop (sway): the tray through StatusNotifierItem, the freeze through the
// desktop portal, drawing, saving and switching off, from the tray and from a second start.
class WaylandTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        session = std::make_unique<WaylandSession>();
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        // The program runs as the desktop's user, from a copy that user can read.
        program = session->install(TAVRIN_BINARY);
        QVERIFY(!program.isEmpty() && !session->install(TAVRIN_APP_BINARY).isEmpty());
        const QString pointer = session->install(TEST_POINTER);
        QVERIFY(!pointer.isEmpty());
        session->setPointer(pointer);
        desktop = desktopPattern(session->screenSize());
        QVERIFY(session->setDesktop(desktop));
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return !screen.isNull() && screen.pixel(400, 300) == desktop.pixel(400, 300);
        }));
    }

    void cleanupTestCase()
    {
        tavrin.reset();
        session.reset();
    }

    void startsIntoTheTray()
    {
        tavrin = std::make_unique<CheckedProcess>(
            session->command(program, {}), session->environment(), true);
        QVERIFY(waitUntil([&] { return trayItem().has_value(); }, 15000));
        // sway's portal has no shortcuts for programs: the program says once that its key does
        // nothing here.
        const QString noKey = "Super+Alt+D does not switch drawing mode: this desktop offers "
                              "programs no keys of their own";
        QVERIFY2(waitUntil([&] { return tavrin->errorOutput().contains(noKey); }),
            qPrintable(tavrin->errorOutput()));
        QCOMPARE(tavrin->errorOutput().count("does not switch drawing mode"), 1);
        // Nothing else shows until asked.
        QCOMPARE(session->grabScreen().pixel(400, 300), desktop.pixel(400, 300));
    }

    void theTrayFreezesTheDesktop()
    {
        QVERIFY(trayItem());
        QVERIFY(session->activateTrayItem(*trayItem()));
        // The desktop changes underneath; the frozen picture is the one from before. The portal
        // starts now, which on a busy machine takes a while; the program waits 20 s for it.
        QVERIFY2(waitUntil([&] { return drawingModeShown(desktop); }, 30000),
            qPrintable(tavrin->errorOutput()));
        QVERIFY(session->setDesktop(desktopPattern(session->screenSize(), 1)));
        // Away from the palette in the top-left corner and from the hint at the bottom; still so
        // a while after the desktop changed.
        QVERIFY(!waitUntil(
            [&] {
                return differingPixels(session->grabScreen(), desktop, QRect(350, 200, 800, 400))
                    != 0;
            },
            500));
    }

    void drawsAndSaves()
    {
        QVERIFY(session->drag(
            { { 400, 500 }, { 402, 500 }, { 500, 500 }, { 600, 500 }, { 700, 500 } }));
        QVERIFY(waitUntil([&] { return isInk(session->grabScreen().pixel(550, 500)); }));
        const QString path = session->userFolder() + "/drawn.png";
        // Taken before the click: a dialog quicker than the grab would otherwise be in it.
        const QImage before = session->grabScreen();
        // 保存写字图片, in the palette at the drawing window's top-left corner.
        QVERIFY(session->click(QPoint(54, 75)));
        // The dialog shows in the middle of the screen, over the drawing.
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), before, QRect(500, 300, 280, 200)) > 5000;
        }));
        session->click(QPoint(600, 540));
        QVERIFY(session->type(path));
        QVERIFY(session->keys({ "-k", "Return" }));
        const bool saved0 = waitUntil([&] { return QFileInfo(path).size() > 0; }, 15000);
        QVERIFY(saved0);
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), session->screenSize());
        QVERIFY(isInk(saved.pixel(550, 500)));
        QCOMPARE(differingPixels(saved, desktop, QRect(350, 200, 800, 250)), 0);
    }

    // F: the desktop moves under the stroke; F again freezes it as it is then.
    void liveModeShowsTheMovingDesktopUnderTheStroke()
    {
        const QRect away(350, 200, 800, 250);
        const auto showsUnderStroke = [&](const QImage &shownDesktop) {
            const QImage screen = session->grabScreen();
            return differingPixels(screen, shownDesktop, away) == 0
                && isInk(screen.pixel(550, 500));
        };
        const QImage now = desktopPattern(session->screenSize(), 1);
        const auto fullScreen = [&] { return session->windowFullScreen("Tavrin"); };
        QCOMPARE(fullScreen(), std::optional<bool>(true));
        QVERIFY(session->keys({ "-k", "f" }));
        // Not full-screen: sway draws nothing below a full-screen window.
        QVERIFY(waitUntil([&] { return fullScreen() == std::optional<bool>(false); }));
        QVERIFY2(
            waitUntil([&] { return showsUnderStroke(now); }), qPrintable(tavrin->errorOutput()));
        const QImage moved = desktopPattern(session->screenSize(), 2);
        QVERIFY(session->setDesktop(moved));
        QVERIFY(waitUntil([&] { return showsUnderStroke(moved); }));

        QVERIFY(session->keys({ "-k", "f" }));
        // Frozen again: the desktop is the picture taken then, whatever it shows afterwards.
        QVERIFY(waitUntil(
            [&] { return fullScreen() == std::optional<bool>(true) && showsUnderStroke(moved); },
            15000));
        QVERIFY(session->setDesktop(now));
        QVERIFY(!waitUntil([&] { return !showsUnderStroke(moved); }, 500));
    }

    void theTraySwitchesOff()
    {
        QVERIFY(trayItem());
        QVERIFY(session->activateTrayItem(*trayItem()));
        const QImage now = desktopPattern(session->screenSize(), 1);
        const bool off = waitUntil([&] {
            return differingPixels(session->grabScreen(), now, QRect(350, 200, 800, 400)) == 0;
        });
        QVERIFY(off);
    }

    void aSecondStartTogglesTheRunningOne()
    {
        const QImage now = desktopPattern(session->screenSize(), 1);
        QVERIFY(session->run(program, {}));
        QVERIFY(waitUntil([&] { return drawingModeShown(now); }, 15000));
        QVERIFY(session->run(program, {}));
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), now, QRect(350, 200, 800, 400)) == 0;
        }));
    }

    void endsCleanly()
    {
        QCOMPARE(tavrin->stop(), 0);
        tavrin.reset();
    }

    // The program as an X client of the desktop's XWayland: the freeze still comes from the
    // portal, since XWayland's X server holds none of the desktop's own pixels.
    void throughXWaylandTheFreezeStillShowsTheDesktop()
    {
        QString display;
        QVERIFY(waitUntil([&] { return !(display = session->xwaylandDisplay()).isEmpty(); }));
        QProcessEnvironment env = session->environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
        tavrin = std::make_unique<CheckedProcess>(session->command(program, {}), env, true);
        QVERIFY(waitUntil([&] { return trayItem().has_value(); }, 15000));
        const QImage now = desktopPattern(session->screenSize(), 1);
        QVERIFY(session->run(program, {}));
        QVERIFY(waitUntil([&] { return session->xWindowAcrossScreen("tavrin"); }, 15000));
        // The frozen picture, the desktop's own, not an X server's black: found in the lower
        // left (sway floats the palette in the middle), a little lower and to the right where
        // sway tiled the window below a title bar; and still there once the desktop changed.
        const QRect area(40, 480, 200, 100);
        const auto frozenShown = [&] {
            const QImage screen = session->grabScreen();
            for (int dy = 0; dy <= 40; ++dy)
                for (int dx = 0; dx <= 4; ++dx)
                    if (differingPixels(screen.copy(area.translated(dx, dy)), now.copy(area),
                            QRect(QPoint(), area.size()))
                        == 0)
                        return true;
            return false;
        };
        QVERIFY(waitUntil(frozenShown));
        QVERIFY(session->setDesktop(desktopPattern(session->screenSize(), 0)));
        QVERIFY(!waitUntil([&] { return !frozenShown(); }, 500));
        QVERIFY(session->run(program, {}));
        QVERIFY(waitUntil([&] { return !session->xWindowAcrossScreen("tavrin"); }));
        QCOMPARE(tavrin->stop(), 0);
        tavrin.reset();
    }

private:
    std::optional<QString> trayItem() const
    {
        for (const QString &item : session->trayItems())
            return item;
        return std::nullopt;
    }

    // The palette in the top-left corner over the frozen picture.
    // The palette over the frozen picture of the desktop (not a page waiting for it), away from
    // what the tests draw.
    bool drawingModeShown(const QImage &frozen) const
    {
        const QImage screen = session->grabScreen();
        return !screen.isNull() && differingPixels(screen, frozen, QRect(20, 20, 200, 60)) > 2000
            && differingPixels(screen, frozen, QRect(350, 200, 800, 250)) == 0;
    }

    std::unique_ptr<WaylandSession> session;
    QString program;
    std::unique_ptr<CheckedProcess> tavrin;
    QImage desktop;
};

QTEST_MAIN(WaylandTest)
#include "test_wayland.moc"
