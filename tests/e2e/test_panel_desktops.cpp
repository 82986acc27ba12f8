// SPDX-License-Identifier: GPL-3.0-or-later
#include "StripLook.h"
#include "TavrinProcess.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

bool inked(QRgb pixel)
{
    return qGray(pixel) < 60;
}

} // namespace

// The main flows on a desktop whose panel hosts the tray icon as a StatusNotifierItem and draws
// its menu (TAVRIN_E2E_DESKTOP: xfce, mate, lxqt, kde), with its own window manager: the menu's
// items, no task-bar entry, the picture and a save in place, the keys after a save, the keyboard
// back after switching off. One desktop and one program for the class; the last test quits.
class PanelDesktopsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        session = std::make_unique<X11Session>(X11Session::optionsFromEnvironment());
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        QVERIFY(session->hostsStatusNotifiers());
        session->setDesktop(desktopPattern(session->screenSize()));
        // A shell still laying out its items would be taken for the icon coming.
        QVERIFY(session->waitForStillPanels());
        // What the desktop shows: KDE's shell paints a wallpaper of its own over the root.
        desktop = session->grabScreen();
        const QImage before = desktop;
        tavrin = std::make_unique<TavrinProcess>(*session, false);
        const auto icon = session->statusNotifierIcon(before);
        QVERIFY2(icon.has_value(), "the program's icon did not show in the panel");
        tavrin->setTrayIcon(*icon);
        QVERIFY(folder.isValid());
    }

    void cleanupTestCase()
    {
        tavrin.reset();
        session.reset();
    }

    void theMenusFirstItemFreezesTheDesktopInPlace()
    {
        QVERIFY(tavrin->choosePanelMenuItem(1));
        QVERIFY(tavrin->waitForDrawingMode(true));
        // The pen marker follows the pointer: away from the places looked at.
        session->xdotool({ "mousemove", "100", "600" });
        // Away from the panel, the tool window and the first-use hint.
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), desktop, QRect(200, 250, 700, 300)) == 0;
        }));
        // Where the panel's menu was: the desktop, not the menu closing (the frozen picture is
        // for good; the marker leaving is waited for).
        const QRect menuZone = besideThePanel(
            QRect(tavrin->trayIcon().center() - QPoint(250, 250), QSize(500, 500)));
        QImage shown;
        const bool clear = waitUntil([&] {
            shown = session->grabScreen();
            return differingPixels(shown, desktop, menuZone) == 0;
        });
        if (!clear)
            QFAIL(qPrintable(describeDifference(shown, menuZone)));
        QVERIFY(noTaskBarEntries());
    }

    void aSaveIsTheDesktopInPlaceAndEscWorksAfterIt()
    {
        tavrin->drag({ { 300, 400 }, { 302, 400 }, { 500, 400 }, { 700, 400 } });
        QVERIFY(waitUntil([&] { return inked(session->grabScreen().pixel(500, 400)); }));
        const QString path = folder.filePath("saved.png");
        QVERIFY(tavrin->saveAs(path));
        QVERIFY(waitUntil(
            [&] { return QFileInfo(path).size() > 0 && tavrin->toolWindow().has_value(); }));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), session->screenSize());
        QVERIFY(inked(saved.pixel(500, 400)));
        QCOMPARE(differingPixels(saved, desktop, QRect(200, 200, 700, 150)), 0);
        QVERIFY(tavrin->waitForDrawingMode(true));
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    void theKeyboardGoesBackAfterSwitchingOff()
    {
        QVERIFY(tavrin->keyboardReturnsAfterSwitchingOff());
    }

    // Where the window manager keeps the window below its panel too.
    void theToolBadgeIsBesideThePointerFromTheStart()
    {
        session->xdotool({ "mousemove", "600", "400" });
        QVERIFY(tavrin->startAgain());
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return differingPixels(screen, desktop, QRect(300, 200, 200, 100)) == 0
                && differingPixels(screen, desktop, QRect(605, 405, 30, 30)) > 20;
        }));
        // Shown again, still out of the task bar (a window manager may drop the states of a
        // window that was hidden).
        QVERIFY(noTaskBarEntries());
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    // None of the desktop's own keys is the program's: it has the key, and the key switches.
    void theHotkeyIsFreeOnThisDesktopAndSwitches()
    {
        QVERIFY2(!tavrin->errorOutput().contains("does not switch drawing mode"),
            qPrintable(tavrin->errorOutput()));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    // The live desktop shows under the ink as bright as it is, with this desktop's compositing
    // manager and its shadows (xfwm4, marco, KWin); the next freeze holds it as it is. (The
    // shadows of the tool window and the strip fall a little way around them.)
    void liveTheDesktopShowsAsBrightAsItIs()
    {
        const QRect open(300, 250, 600, 100);
        QVERIFY(!switchOnLiveAndDraw().isNull());
        const auto shownLive = [&] {
            const QImage screen = session->grabScreen();
            return inked(screen.pixel(500, 400)) && differingPixels(screen, desktop, open) == 0;
        };
        QVERIFY(waitUntil(shownLive));
        QVERIFY(!waitUntil([&] { return !shownLive(); }, 1000));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), desktop, open) == 0; }));
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    // Live, letting input through: the desktop still shows as it is, and a window clicked below
    // the ink comes up under it. (Where the desktop is looked at, away from the tool windows and
    // the shadow of the window's frame.)
    void lettingInputThroughTheInkStaysOverAClickedWindow()
    {
        const QRect open(250, 215, 450, 100);
        const QImage liveStrip = switchOnLiveAndDraw();
        QVERIFY(!liveStrip.isNull());
        QVERIFY(waitUntil([&] { return inked(session->grabScreen().pixel(500, 400)); }));
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "m", liveStrip, true));
        QProcess viewer;
        const auto below = session->showOtherWindow(viewer, "below", { 400, 380, 300, 150 });
        QVERIFY(below);
        const auto inkOverIt = [&] {
            const QImage screen = session->grabScreen();
            return inked(screen.pixel(500, 400)) && !inked(screen.pixel(500, 450))
                && differingPixels(screen, desktop, open) == 0;
        };
        session->xdotool({ "mousemove", "600", "480", "click", "1" });
        QVERIFY(waitUntil([&] { return session->activeWindow() == below->id; }));
        QVERIFY(waitUntil(inkOverIt));
        QVERIFY(!waitUntil([&] { return !inkOverIt(); }, 1000));
        viewer.terminate();
        QVERIFY(viewer.waitForFinished(10000));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    void theMenusLastItemQuits()
    {
        QVERIFY(tavrin->choosePanelMenuItem(3));
        QCOMPARE(tavrin->waitForExit(), 0);
    }

private:
    // Switched on by the key, live, a stroke at y 400 from x 300 to 700: the strip's live look,
    // null if the strip did not show it.
    QImage switchOnLiveAndDraw()
    {
        session->xdotool({ "key", "super+alt+d" });
        if (!tavrin->waitForDrawingMode(true))
            return {};
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        if (frozenStrip.isNull()
            || !pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true))
            return {};
        const QImage liveStrip = stripLook(*session, *tavrin);
        tavrin->drag({ { 300, 400 }, { 302, 400 }, { 500, 400 }, { 700, 400 } });
        return liveStrip;
    }

    bool noTaskBarEntries() const
    {
        if (!waitUntil([&] { return tavrin->toolStrip().has_value(); }))
            return false;
        for (const auto &window :
            { tavrin->drawingWindow(), tavrin->toolWindow(), tavrin->toolStrip() }) {
            if (!window || !session->windowStates(window->id).contains("SKIP_TASKBAR")) {
                qWarning("in the task bar: %s", window ? qPrintable(window->name) : "?");
                return false;
            }
        }
        return true;
    }

    // What differs from the desktop, where, and the screen kept for a look.
    QString describeDifference(const QImage &shown, const QRect &area) const
    {
        QRect where;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (shown.pixel(x, y) != desktop.pixel(x, y))
                    where |= QRect(x, y, 1, 1);
            }
        }
        const QString file = QDir::temp().filePath(QStringLiteral("tavrin-%1-%2.png")
                                                       .arg(QTest::currentTestFunction())
                                                       .arg(QCoreApplication::applicationPid()));
        shown.save(file);
        return QStringLiteral("%1 pixels differ in %2,%3 %4x%5 (the screen: %6)")
            .arg(differingPixels(shown, desktop, area))
            .arg(where.x())
            .arg(where.y())
            .arg(where.width())
            .arg(where.height())
            .arg(file);
    }

    // The part of the area on the screen outside the panel that holds the tray icon and its
    // shadow: a panel kept above the frozen picture casts its shadow on it again (KWin; xfwm4,
    // whose dock shadow reaches 22 pixels below the panel, when the panel was raised last).
    QRect besideThePanel(const QRect &area) const
    {
        constexpr int shadow = 24;
        QRect inside = area & QRect(QPoint(0, 0), session->screenSize());
        for (const auto &window : session->windows()) {
            if (window.type != "DOCK" || !window.geometry.contains(tavrin->trayIcon().center()))
                continue;
            if (window.geometry.top() == 0)
                inside.setTop(window.geometry.bottom() + 1 + shadow);
            else
                inside.setBottom(window.geometry.top() - 1 - shadow);
        }
        return inside;
    }

    std::unique_ptr<X11Session> session;
    std::unique_ptr<TavrinProcess> tavrin;
    QImage desktop;
    QTemporaryDir folder;
};

QTEST_MAIN(PanelDesktopsTest)
#include "test_panel_desktops.moc"
