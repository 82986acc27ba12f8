// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"

#include <QtTest>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <atomic>
#include <thread>

namespace {

// Pixels along a horizontal stroke's centre line that are dark.
int darkPixelsAlong(const QImage &screen, int y, int fromX, int toX)
{
    int dark = 0;
    for (int x = fromX; x <= toX; ++x)
        dark += qGray(screen.pixel(x, y)) < 40 ? 1 : 0;
    return dark;
}

} // namespace

// Switching drawing mode on and off, as a user does it, judged by the screen's pixels.
class DrawingModeTest : public DrawingModeFixture
{
    Q_OBJECT
public:
    DrawingModeTest() : DrawingModeFixture({ {}, false }) { }

private slots:
    // The window manager's minimise on the tool window (openbox offers the box whatever the
    // window asks for, and minimises the drawing window with it) switches drawing mode off: one
    // tray click brings it back.
    void aMinimisedToolWindowTakesOneTrayClickToComeBack()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        const auto tools = tavrin->toolWindow();
        QVERIFY(tools.has_value());
        QVERIFY(session->xdotool({ "windowminimize", QString::number(tools->id) }));
        QVERIFY(tavrin->waitForDrawingMode(false));
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
    }

    // The program's own key switches drawing mode on and off whichever window has the keyboard,
    // as over a show that covers the tray; off, the keyboard is back with that window.
    void theHotkeySwitchesFromAnyWindow()
    {
        QProcess viewer;
        const auto other = session->showOtherWindow(viewer, "other", { 500, 300, 300, 200 });
        QVERIFY(other);
        QVERIFY(waitUntil([&] { return session->activeWindow() == other->id; }));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        QVERIFY(waitUntil([&] { return session->activeWindow() == other->id; }));
        // Typed keys reach it again: q ends the viewer.
        session->xdotool({ "key", "q" });
        QVERIFY(viewer.waitForFinished(10000));
    }

    // The tool window opens in the corner farthest from the pointer (over a slide, away from
    // what the presenter points at), with the strip beside it on the screen; moved by the user,
    // it opens there again for the rest of the run.
    void theToolWindowOpensAwayFromThePointerOrWhereMoved()
    {
        const QSize screen = session->screenSize();
        session->xdotool({ "mousemove", "100", "80" });
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        const auto inBottomRightCorner = [&] {
            const auto tools = tavrin->toolWindow();
            const auto strip = tavrin->toolStrip();
            return tools && strip && qAbs(tools->frame.right() - (screen.width() - 11)) <= 1
                && qAbs(tools->frame.bottom() - (screen.height() - 11)) <= 1
                && strip->frame.bottom() < tools->frame.top()
                && strip->frame.right() < screen.width()
                && strip->frame.top() > tools->frame.top() - 60;
        };
        QVERIFY(waitUntil(inBottomRightCorner));

        // Dragged by its title (a drag right after it shows is the window manager's framing,
        // undone by the program: the whole round is tried again until it holds).
        const QPoint target(500, 300);
        const auto frameAtTarget = [&] {
            const auto tools = tavrin->toolWindow();
            return tools && (tools->frame.topLeft() - target).manhattanLength() <= 2;
        };
        QVERIFY(waitUntil(
            [&] {
                const auto tools = tavrin->toolWindow();
                if (!tools)
                    return false;
                const QPoint grip = tools->frame.topLeft() + QPoint(tools->frame.width() / 2, 6);
                const QPoint to = target + QPoint(tools->frame.width() / 2, 6);
                session->xdotool(
                    { "mousemove", QString::number(grip.x()), QString::number(grip.y()),
                        "mousedown", "1", "mousemove", QString::number((grip.x() + to.x()) / 2),
                        QString::number((grip.y() + to.y()) / 2), "mousemove",
                        QString::number(to.x()), QString::number(to.y()), "mouseup", "1" });
                if (!waitUntil(frameAtTarget, 2000))
                    return false;
                session->xdotool({ "key", "super+alt+d" });
                if (!tavrin->waitForDrawingMode(false))
                    return false;
                session->xdotool({ "mousemove", "1200", "700", "key", "super+alt+d" });
                return tavrin->waitForDrawingMode(true) && waitUntil(frameAtTarget, 2000);
            },
            20000));
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    // A key another program holds is said once; the tray and a second start still switch.
    void aTakenHotkeyIsToldOnceAndTheRestWorks()
    {
        tavrin.reset();
        Display *other = XOpenDisplay(session->display().toLocal8Bit().constData());
        QVERIFY(other);
        const auto root = DefaultRootWindow(other);
        const int code = XKeysymToKeycode(other, XK_d);
        for (const unsigned int locks : { 0u, unsigned(LockMask), unsigned(Mod2Mask) })
            XGrabKey(
                other, code, Mod4Mask | Mod1Mask | locks, root, True, GrabModeAsync, GrabModeAsync);
        XSync(other, False);
        QVERIFY(startProgram());
        QVERIFY(waitUntil([&] {
            return tavrin->errorOutput().contains(
                "Super+Alt+D does not switch drawing mode: another program holds it");
        }));
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(tavrin->startAgain());
        QVERIFY(tavrin->waitForDrawingMode(false));
        QCOMPARE(tavrin->errorOutput().count("Super+Alt+D"), 1);
        XCloseDisplay(other);
    }

    // The command line as every Unix tool has it: help and the version change nothing, an
    // unknown option is refused, and the requests do what they say, each only once.
    void theCommandLineAsksTheRunningProgram()
    {
        const TavrinProcess::Run help = tavrin->runAgain({ "--help" });
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.output.contains("--quit"), qPrintable(help.output));
        const TavrinProcess::Run version = tavrin->runAgain({ "--version" });
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.output.startsWith("Tavrin "));
        const TavrinProcess::Run bogus = tavrin->runAgain({ "--bogus" });
        QCOMPARE(bogus.exitCode, 2);
        QVERIFY2(bogus.errorOutput.contains("--bogus"), qPrintable(bogus.errorOutput));
        QCOMPARE(bogus.output, QString());
        // None of them switched drawing mode on: the desktop shows as it is, nothing over it.
        QVERIFY(tavrin->waitForDrawingMode(false, 2000));

        for (const char *twice : { "--on", "--on" }) {
            QCOMPARE(tavrin->runAgain({ twice }).exitCode, 0);
            QVERIFY(tavrin->waitForDrawingMode(true));
        }
        for (const char *twice : { "--off", "--off" }) {
            QCOMPARE(tavrin->runAgain({ twice }).exitCode, 0);
            QVERIFY(tavrin->waitForDrawingMode(false));
        }
        QCOMPARE(tavrin->runAgain({ "--toggle" }).exitCode, 0);
        QVERIFY(tavrin->waitForDrawingMode(true));
        QCOMPARE(tavrin->runAgain({ "--quit" }).exitCode, 0);
        QCOMPARE(tavrin->waitForExit(), 0);

        // Nothing runs now: --off and --quit start nothing, --on starts it switched on.
        for (const char *nothingToDo : { "--off", "--quit" }) {
            QCOMPARE(tavrin->runAgain({ nothingToDo }).exitCode, 0);
            QVERIFY(!session->trayIcon("tavrin", 0).has_value());
        }
        tavrin = std::make_unique<TavrinProcess>(
            *session, true, QStringLiteral(TAVRIN_BINARY), QStringList(), QStringList { "--on" });
        QVERIFY(tavrin->waitForDrawingMode(true));
    }

    // Chinese in the Chinese and C locales, English in every other one: the windows' titles and
    // the save dialog's.
    void theProgramSpeaksTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stripTitle");
        QTest::addColumn<QString>("saveTitle");
        QTest::newRow("C") << "C.UTF-8"
                           << "Tavrin 工具条"
                           << "保存的文件名";
        QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                               << "Tavrin 工具条"
                               << "保存的文件名";
        QTest::newRow("en_US") << "en_US.UTF-8"
                               << "Tavrin tools"
                               << "File name to save";
        QTest::newRow("de_DE") << "de_DE.UTF-8"
                               << "Tavrin tools"
                               << "File name to save";
    }

    void theProgramSpeaksTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, stripTitle);
        QFETCH(QString, saveTitle);
        QCOMPARE(tavrin->stop(), 0);
        tavrin = std::make_unique<TavrinProcess>(
            *session, true, QStringLiteral(TAVRIN_BINARY), QStringList { "LANG=" + locale });
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(waitUntil([&] {
            const auto strip = tavrin->toolStrip();
            return strip && strip->name == stripTitle;
        }));
        session->xdotool({ "key", "ctrl+s" });
        QVERIFY(tavrin->waitForDialogWithKeys(saveTitle));
        session->xdotool({ "key", "Escape" });
        QVERIFY(waitUntil([&] { return !tavrin->dialog(saveTitle); }));
        QVERIFY(tavrin->errorOutput().isEmpty());
    }

    // With a larger font (a desktop's font DPI) the tool window grows to keep its captions'
    // room, and the strip still goes just below it.
    void theToolWindowGrowsWithALargerFont()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        const auto designed = tavrin->toolWindow();
        QVERIFY(designed);
        QCOMPARE(tavrin->stop(), 0);
        tavrin = std::make_unique<TavrinProcess>(
            *session, true, QStringLiteral(TAVRIN_BINARY), QStringList { "QT_FONT_DPI=144" });
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        std::optional<X11Session::Window> tools, strip;
        QVERIFY(waitUntil([&] {
            tools = tavrin->toolWindow();
            strip = tavrin->toolStrip();
            return tools && strip && tools->geometry.width() >= designed->geometry.width() * 1.4
                && strip->geometry.top() >= tools->geometry.bottom()
                && strip->geometry.top() <= tools->geometry.bottom() + 12;
        }));
        QVERIFY(tools->geometry.height() >= designed->geometry.height() * 1.4);
    }

    // From the keyboard alone: Tab takes it to the tool window's controls, on through the
    // strip's buttons and back to the drawing, whose keys then work again.
    void tabGoesRoundTheToolsAndBack()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        const auto tools = tavrin->toolWindow();
        const auto strip = tavrin->toolStrip();
        const auto drawing = tavrin->drawingWindow();
        QVERIFY(tools && strip && drawing);
        const auto keys = [&](const QString &key, int times) {
            for (int i = 0; i < times; ++i)
                QVERIFY(session->xdotool({ "key", key }));
        };
        keys("Tab", 1);
        QVERIFY(waitUntil([&] { return session->activeWindow() == tools->id; }));
        // Width, colour, screenshot, then invert: Space presses it.
        keys("Tab", 3);
        const QRgb before = session->grabScreen().pixel(600, 400);
        keys("space", 1);
        QVERIFY(waitUntil(
            [&] { return qRed(session->grabScreen().pixel(600, 400)) == 255 - qRed(before); }));
        // Save, clear, the switch, then the strip's first button.
        keys("Tab", 4);
        QVERIFY(waitUntil([&] { return session->activeWindow() == strip->id; }));
        // Thirteen tools, the live switch, the spotlight and fading ink (click-through is off while
        // frozen), then the drawing.
        keys("Tab", 16);
        QVERIFY(waitUntil([&] { return session->activeWindow() == drawing->id; }));
        // The black page, shown inverted as the picture is.
        keys("k", 1);
        QVERIFY(waitUntil([&] { return qGray(session->grabScreen().pixel(600, 400)) > 245; }));
        // Shift+Tab goes the other way round: to the strip's last button first.
        keys("shift+Tab", 1);
        QVERIFY(waitUntil([&] { return session->activeWindow() == strip->id; }));
        keys("shift+Tab", 16);
        QVERIFY(waitUntil([&] { return session->activeWindow() == tools->id; }));
    }

    // Switched off, the keyboard is with the window that had it before switching on.
    void theKeyboardGoesBackToTheWindowThatHadIt()
    {
        QVERIFY(tavrin->keyboardReturnsAfterSwitchingOff());
    }

    // The badge that shows the tool sits beside the pointer as soon as drawing mode is on, even
    // when the pointer has not moved since.
    void theToolBadgeIsBesideThePointerFromTheStart()
    {
        session->xdotool({ "mousemove", "600", "400" });
        QVERIFY(tavrin->startAgain());
        QVERIFY(tavrin->waitForDrawingMode(true));
        const QImage pattern = desktopPattern(session->screenSize(), 0);
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return differingPixels(screen, pattern, QRect(300, 200, 200, 100)) == 0
                && differingPixels(screen, pattern, QRect(605, 405, 30, 30)) > 20;
        }));
        // Not at the surface's corner, under the tool window.
        QCOMPARE(differingPixels(session->grabScreen(), pattern, QRect(0, 0, 10, 10)), 0);
    }

    // Drawing mode is part of the program's one presence in the task bar, not entries of its own.
    void noWindowOfDrawingModeHasATaskBarOrPagerEntry()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(waitUntil([&] { return tavrin->toolStrip().has_value(); }));
        for (const auto &window :
            { tavrin->drawingWindow(), tavrin->toolWindow(), tavrin->toolStrip() }) {
            const QStringList states = session->windowStates(window->id);
            QVERIFY2(states.contains("SKIP_TASKBAR") && states.contains("SKIP_PAGER"),
                qPrintable(window->name + ": " + states.join(' ')));
        }
    }

    // The tray menu is the icon's own menu, and the keyboard reaches its items.
    void theTrayMenuByKeyboard()
    {
        tavrin->clickTray(3);
        const auto menu = [&] {
            return session->findWindow([](const X11Session::Window &w) {
                return w.className.compare("tavrin", Qt::CaseInsensitive) == 0 && w.overrideRedirect
                    && w.geometry.height() > 40;
            });
        };
        QVERIFY(waitUntil([&] { return menu().has_value(); }));
        // Nothing is chosen as it opens: the first Down reaches 显示窗体.
        session->xdotool({ "key", "Down", "Return" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        session->xdotool({ "mousemove", "600", "400" });
        tavrin->clickTray(3);
        QVERIFY(waitUntil([&] { return menu().has_value(); }));
        // Up from nothing chosen: the last item, 退出.
        session->xdotool({ "key", "Up", "Return" });
        QCOMPARE(tavrin->waitForExit(), 0);
    }

    void trayClickFreezesTheDesktopWithTheToolWindowAtTenTen()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        // The desktop changes underneath; the frozen picture does not.
        session->setDesktop(desktopPattern(session->screenSize(), 1));
        QVERIFY(waitUntil([&] { return tavrin->toolWindow()->frame.topLeft() == QPoint(10, 10); }));
        const auto tool = tavrin->toolWindow();
        QVERIFY(waitUntil([&] { return tavrin->toolWindow()->frame.size() == QSize(273, 114); }));
        const auto drawing = tavrin->drawingWindow();
        QCOMPARE(drawing->geometry.topLeft(), QPoint(0, 0));
        QVERIFY(drawing->geometry.width() == session->screenSize().width());
        QVERIFY(drawing->geometry.height() >= session->screenSize().height());

        // The tool strip lies just below the tool window.
        const bool stripBelow = waitUntil([&] {
            const auto strip = tavrin->toolStrip();
            const auto tool = tavrin->toolWindow();
            return strip && tool && strip->frame.top() > tool->frame.bottom()
                && strip->frame.top() < tool->frame.bottom() + 10
                && strip->frame.left() == tool->frame.left();
        });
        const auto frameOf = [](const std::optional<X11Session::Window> &window) {
            const QRect r = window ? window->frame : QRect();
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        QVERIFY2(stripBelow,
            qPrintable("strip " + frameOf(tavrin->toolStrip()) + ", tool window "
                + frameOf(tavrin->toolWindow())));
        const QRect strip = tavrin->toolStrip()->frame;

        const QImage screen = session->grabScreen();
        const QImage before = desktopPattern(screen.size(), 0);
        // Down to the first-use hint, which the first switch-on shows above the panel.
        const QRect belowStrip(
            0, strip.bottom() + 1, screen.width(), screen.height() - 180 - strip.bottom());
        const int rightEdge = std::max(strip.right(), tool->frame.right());
        const QRect rightOfTools(rightEdge + 1, 0, screen.width() - rightEdge - 1, 200);
        QCOMPARE(differingPixels(screen, before, belowStrip), 0);
        QCOMPARE(differingPixels(screen, before, rightOfTools), 0);
        QVERIFY(differingPixels(screen, before, tool->geometry) > tool->geometry.width() * 10);
    }

    // The frozen picture is on the screen from the moment its window is, never a white page
    // first: a point of the desktop, read over and over from before the click until well after
    // the tool window shows, shows the desktop's own pixel throughout.
    void theFrozenPictureShowsWithoutAFlash()
    {
        const QPoint point(session->screenSize().width() / 2, session->screenSize().height() / 3);
        const QRgb desktop = desktopPattern(session->screenSize(), 0).pixel(point) | 0xff000000u;
        std::atomic<bool> reading { true };
        std::atomic<int> samples { 0 };
        QSet<QRgb> seen;
        // Read on a connection and a thread of its own: the click is sent by a program that
        // returns only after the switch-on is done.
        std::thread reader([&, display = session->display().toLocal8Bit()] {
            Display *x = XOpenDisplay(display.constData());
            while (x && reading) {
                XImage *one = XGetImage(
                    x, DefaultRootWindow(x), point.x(), point.y(), 1, 1, AllPlanes, ZPixmap);
                if (one) {
                    seen.insert(QRgb(XGetPixel(one, 0, 0)) | 0xff000000u);
                    XDestroyImage(one);
                }
                ++samples;
            }
            if (x)
                XCloseDisplay(x);
        });
        QVERIFY(waitUntil([&] { return samples > 0; }));
        tavrin->clickTray(1);
        const bool shown = waitUntil([&] { return bool(tavrin->toolWindow()); });
        // As the program reads the picture and paints it.
        const int before = samples;
        waitUntil([&] { return samples > before + 2000; }, 500);
        reading = false;
        reader.join();
        QVERIFY(shown);
        QVERIFY(tavrin->waitForDrawingMode(true));
        QCOMPARE(seen, QSet<QRgb> { desktop });
    }

    void toolWindowStaysAboveTheDrawing()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        tavrin->drag({ { 600, 400 }, { 620, 410 }, { 640, 420 } });
        const QImage before = desktopPattern(session->screenSize(), 0);
        const QRect tool = tavrin->toolWindow()->geometry;
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), before, tool) > tool.width() * 10;
        }));
    }

    void secondTrayClickHidesBothAndKeepsTheStrokes()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        tavrin->drag({ { 300, 500 }, { 310, 500 }, { 400, 500 }, { 500, 500 } });
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(false));
        session->setDesktop(desktopPattern(session->screenSize(), 1));
        QCOMPARE(differingPixels(session->grabScreen(), desktopPattern(session->screenSize(), 1),
                     QRect(0, 0, 1000, 700)),
            0);

        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(
            waitUntil([&] { return darkPixelsAlong(session->grabScreen(), 500, 320, 490) > 160; }));
        // Around the stroke: the new desktop picture.
        const QImage screen = session->grabScreen();
        QCOMPARE(
            differingPixels(screen, desktopPattern(screen.size(), 1), QRect(300, 300, 400, 150)),
            0);
    }

    void switchButtonAndCloseBoxHideBothAndClear_data()
    {
        QTest::addColumn<bool>("useCloseBox");
        QTest::newRow("关闭写字 button") << false;
        QTest::newRow("close box") << true;
    }

    void switchButtonAndCloseBoxHideBothAndClear()
    {
        QFETCH(bool, useCloseBox);
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        tavrin->drag({ { 300, 500 }, { 310, 500 }, { 400, 500 }, { 500, 500 } });
        QVERIFY(
            waitUntil([&] { return darkPixelsAlong(session->grabScreen(), 500, 320, 490) > 160; }));
        if (useCloseBox) {
            session->closeWindow(tavrin->toolWindow()->id);
        } else {
            tavrin->clickToolControl("按钮2");
        }
        QVERIFY(tavrin->waitForDrawingMode(false));
        QVERIFY(tavrin->isRunning());

        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        const QImage screen = session->grabScreen();
        QCOMPARE(
            differingPixels(screen, desktopPattern(screen.size(), 0), QRect(280, 450, 200, 100)),
            0);
    }
};

QTEST_MAIN(DrawingModeTest)
#include "test_drawing_mode.moc"
