// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"
#include "StripLook.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {

QList<QPoint> strokeAt(int y, int from = 400, int to = 800)
{
    return { { from, y }, { from + 2, y }, { (from + to) / 2, y }, { to - 50, y }, { to, y } };
}

// The pen's default ink is dark; none of the desktop patterns is.
bool inkAt(const QImage &screen, int x, int y)
{
    return qGray(screen.pixel(x, y)) < 40;
}

// An area away from the tool window, the strip, the hint and the strokes.
const QRect openArea(300, 480, 700, 200);

} // namespace

// Live mode: the ink over the moving desktop, saved with it, frozen again with one key, and the
// pointer let through to the windows below. Run once with a compositing manager and once
// without, where the window takes the shape of its ink.
class LiveInkTest : public DrawingModeFixture
{
    Q_OBJECT
public:
    LiveInkTest() : DrawingModeFixture(Setup { {}, true, true }) { }

private slots:
    void inkStaysOverTheChangingDesktopAndSavesWithIt()
    {
        const QSize size = session->screenSize();
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        tavrin->drag(strokeAt(400));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 400); }));
        // A new desktop picture shows around the stroke at once: the desktop is live.
        const QImage second = desktopPattern(size, 1);
        session->setDesktop(second);
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), second, openArea) == 0; }));
        QImage screen = session->grabScreen();
        QVERIFY(inkAt(screen, 600, 400));
        QCOMPARE(differingPixels(screen, second, QRect(400, 300, 400, 80)), 0);

        QTemporaryDir folder;
        const QString path = folder.filePath("live.png");
        QVERIFY(tavrin->saveAs(path));
        QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0 && tavrin->toolWindow(); }));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), size);
        QVERIFY(inkAt(saved, 600, 400));
        // The new desktop, without the tool window over its corner.
        QCOMPARE(differingPixels(saved, second, QRect(0, 0, 300, 140)), 0);
        QCOMPARE(differingPixels(saved, second, QRect(400, 300, 400, 80)), 0);

        // Frozen again: the desktop as it was then stays, whatever the desktop does next.
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip));
        session->setDesktop(desktopPattern(size, 2));
        screen = session->grabScreen();
        QCOMPARE(differingPixels(screen, second, openArea), 0);
        QVERIFY(inkAt(screen, 600, 400));
        // Undo reaches the stroke drawn live.
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return !inkAt(session->grabScreen(), 600, 400); }));
        QCOMPARE(differingPixels(session->grabScreen(), second, QRect(400, 300, 400, 80)), 0);
    }

    void clicksAndKeysGoThroughToTheWindowBelow()
    {
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        QProcess viewer;
        const auto below = session->showOtherWindow(viewer, "below", { 700, 250, 300, 200 });
        QVERIFY(below);
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        // Across the window below, which a click raises.
        QVERIFY(strokeLiveThenLetThrough());
        // A click on the window below gives it the keyboard; the stroke stays on screen.
        QVERIFY(waitUntil([&] {
            session->xdotool({ "mousemove", "850", "350", "click", "1" });
            return session->activeWindow() == below->id;
        }));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 800, 400); }));
        QVERIFY(inkAt(session->grabScreen(), 600, 400));
        // Typed keys reach it: q ends the viewer.
        session->xdotool({ "key", "q" });
        QVERIFY(viewer.waitForFinished(10000));
        QVERIFY(inkAt(session->grabScreen(), 600, 400));
        // A tool chosen on the strip takes the pen back.
        QVERIFY(tavrin->clickToolStripButton(0));
        tavrin->drag(strokeAt(350));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 350); }));
    }

    // Letting clicks through lets keys through as well, without a click: the window that had
    // the keyboard before drawing mode has it again (a show whose pages a remote turns), while
    // the ink and the strip stay on screen; the program's own key still switches off.
    void keysGoThroughWithoutAClick()
    {
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        QProcess viewer;
        const auto below = session->showOtherWindow(viewer, "below", { 700, 250, 300, 200 });
        QVERIFY(below);
        QVERIFY(waitUntil([&] { return session->activeWindow() == below->id; }));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(strokeLiveThenLetThrough());
        QVERIFY(waitUntil([&] { return session->activeWindow() == below->id; }));
        // q ends the viewer.
        session->xdotool({ "key", "q" });
        QVERIFY(viewer.waitForFinished(10000));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 400); }));
        QVERIFY(!stripLook(*session, *tavrin).isNull());
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    // A presenter's flow over a full-screen slide show: switched on by the program's key, a
    // stroke live, input let through; the show's keys and a click turn its pages, and the ink,
    // the tool window and the strip stay on the screen above it; the key switches off.
    void overAFullScreenShowInkAndToolsStayAbove()
    {
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        const QList<QColor> pages { QColor(40, 90, 160), QColor(160, 90, 40), QColor(60, 150, 60) };
        const auto onPage = [&](int page) {
            return session->grabScreen().pixel(600, 600) == pages.at(page).rgb();
        };
        QProcess viewer;
        const auto show = session->showSlideShow(viewer, pages);
        QVERIFY(show);
        QVERIFY(waitUntil([&] { return onPage(0); }));
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        const QImage tools = settledToolWindow(*session, *tavrin);
        QVERIFY(!tools.isNull());
        QVERIFY(strokeLiveThenLetThrough());
        QVERIFY(waitUntil([&] { return session->activeWindow() == show->id; }));
        const auto toolsShown = [&] {
            const auto window = tavrin->toolWindow();
            return window && session->grabScreen().copy(window->geometry) == tools;
        };
        session->xdotool({ "key", "Right" });
        QVERIFY(waitUntil([&] { return onPage(1); }));
        QVERIFY(inkAt(session->grabScreen(), 600, 400));
        // A click on the show turns the page too; its window is raised, not above the ink.
        session->xdotool({ "mousemove", "900", "600", "click", "1" });
        QVERIFY(waitUntil([&] { return onPage(2); }));
        QVERIFY(!waitUntil(
            [&] {
                return !inkAt(session->grabScreen(), 600, 400) || !toolsShown()
                    || stripLook(*session, *tavrin).isNull();
            },
            1000));
        QCOMPARE(session->activeWindow(), show->id);
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        QVERIFY(waitUntil([&] { return session->activeWindow() == show->id; }));
        session->xdotool({ "key", "q" });
        QVERIFY(viewer.waitForFinished(10000));
    }

    // A light stroke over the live desktop keeps its own colour out to its edges: each pixel of
    // it lies between the pen's colour and the desktop's (blended over it, or the ink alone),
    // none darker than both, as ink blended over black would be where the window is shaped.
    void aLightStrokeKeepsItsColourLive()
    {
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        session->xdotool({ "key", "4" });
        const QRgb pen = qRgb(250, 210, 0);
        tavrin->drag(strokeAt(440));
        QImage screen;
        QVERIFY(waitUntil([&] {
            screen = session->grabScreen();
            return screen.pixel(600, 440) == pen;
        }));
        // Up to the stroke's end, left of the pen marker.
        const QRect band(380, 425, 425, 30);
        QStringList darkened;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                const QRgb shown = screen.pixel(x, y), under = desktop.pixel(x, y);
                const auto between = [](int value, int a, int b) {
                    return value >= qMin(a, b) - 3 && value <= qMax(a, b) + 3;
                };
                if (!between(qRed(shown), qRed(under), qRed(pen))
                    || !between(qGreen(shown), qGreen(under), qGreen(pen))
                    || !between(qBlue(shown), qBlue(under), qBlue(pen)))
                    darkened << QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(shown, 8, 16);
            }
        }
        QVERIFY2(darkened.isEmpty(), qPrintable(darkened.mid(0, 8).join("; ")));
    }

    // A compositing manager that goes away while live (stopped, crashed) leaves the desktop
    // showing around the ink, and one that comes back blends it again.
    void aCompositorComingAndGoingLeavesTheDesktopShowing()
    {
        if (!session->compositorRunning())
            QSKIP("this desktop runs no compositing manager");
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        tavrin->drag(strokeAt(400));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 400); }));
        QVERIFY(session->stopCompositor());
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), desktop, openArea) == 0; }));
        QVERIFY(inkAt(session->grabScreen(), 600, 400));
        QVERIFY(session->startCompositor());
        const QImage second = desktopPattern(session->screenSize(), 1);
        session->setDesktop(second);
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), second, openArea) == 0; }));
        QVERIFY(inkAt(session->grabScreen(), 600, 400));
    }

    // The laser over the live desktop: shown while held, gone within 3 s of the release.
    void theLaserShowsLiveAndFades()
    {
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        session->xdotool({ "key", "q" });
        tavrin->holdAlong(400, 300, 700);
        // Left of the pen marker, which waits beside the pointer.
        const QRect trail(300, 380, 390, 40);
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), desktop, trail) > 200; }));
        session->xdotool({ "mouseup", "1" });
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), desktop, trail) == 0; }, 3000));
    }

    // V over the live desktop: a rectangle picked up by its edge and dragged leaves the desktop
    // showing where it was, its frame showing (in a shaped window too); a colour key recolours
    // it, Delete takes it away and Ctrl+Z brings it back; a rubber band takes it and an ellipse.
    void aRectangleSelectedLiveMovesRecoloursAndGoes()
    {
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        const QColor red(230, 20, 20), blue(20, 80, 230);
        const auto is = [](QRgb pixel, const QColor &colour) {
            return qAbs(qRed(pixel) - colour.red()) <= 12
                && qAbs(qGreen(pixel) - colour.green()) <= 12
                && qAbs(qBlue(pixel) - colour.blue()) <= 12;
        };
        const QList<QPoint> edges { { 600, 300 }, { 500, 375 }, { 700, 375 }, { 600, 450 } };
        const auto edgesAre = [&](const QColor &colour) {
            const QImage screen = session->grabScreen();
            return std::all_of(
                edges.begin(), edges.end(), [&](QPoint p) { return is(screen.pixel(p), colour); });
        };
        const auto away = [&] { session->xdotool({ "mousemove", "1000", "650" }); };
        session->xdotool({ "key", "1" });
        session->xdotool({ "key", "r" });
        tavrin->drag({ { 300, 200 }, { 420, 280 }, { 500, 350 } });
        QVERIFY(waitUntil([&] { return is(session->grabScreen().pixel(400, 200), red); }));
        session->xdotool({ "key", "v" });
        tavrin->drag({ { 400, 200 }, { 450, 240 }, { 500, 280 }, { 600, 300 } });
        away();
        QVERIFY(waitUntil([&] { return edgesAre(red); }));
        QCOMPARE(differingPixels(session->grabScreen(), desktop, QRect(290, 190, 200, 20)), 0);
        // The frame's corner handle, left of and above the rectangle's corner.
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), desktop, QRect(491, 291, 6, 6)) > 10;
        }));
        session->xdotool({ "key", "3" });
        QVERIFY(waitUntil([&] { return edgesAre(blue); }));
        const QRect moved(480, 280, 240, 190);
        session->xdotool({ "key", "Delete" });
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), desktop, moved) == 0; }));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return edgesAre(blue); }));
        session->xdotool({ "key", "e" });
        tavrin->drag({ { 800, 200 }, { 850, 230 }, { 900, 260 } });
        away();
        QVERIFY(waitUntil([&] { return is(session->grabScreen().pixel(900, 230), blue); }));
        session->xdotool({ "key", "v" });
        tavrin->drag({ { 470, 170 }, { 700, 300 }, { 950, 480 } });
        away();
        session->xdotool({ "key", "Delete" });
        const QRect both(480, 180, 440, 290);
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), desktop, both) == 0; }));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil(
            [&] { return edgesAre(blue) && is(session->grabScreen().pixel(900, 230), blue); }));
        // Still live: a new desktop shows where the rectangle was.
        const QImage second = desktopPattern(session->screenSize(), 1);
        session->setDesktop(second);
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), second, QRect(290, 190, 200, 20)) == 0;
        }));
    }

    // B and fading ink over the live desktop: badges one after another, undo takes the last
    // back; ink drawn with G on goes by itself, and Ctrl+Z brings it back.
    void badgesAndFadingInkLive()
    {
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        session->xdotool({ "key", "b" });
        const QList<QPoint> places { { 300, 300 }, { 400, 300 }, { 500, 300 } };
        const auto disc = [](QPoint at) { return QRect(at - QPoint(8, 8), QSize(17, 17)); };
        for (const QPoint at : places) {
            session->xdotool({ "mousemove", QString::number(at.x()), QString::number(at.y()),
                "click", "1", "mousemove", "1000", "650" });
            QVERIFY(waitUntil(
                [&] { return differingPixels(session->grabScreen(), desktop, disc(at)) > 200; }));
        }
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return differingPixels(screen, desktop, disc(places[2])) == 0
                && differingPixels(screen, desktop, disc(places[1])) > 200;
        }));
        session->xdotool({ "key", "p" });
        session->xdotool({ "key", "g" });
        tavrin->drag(strokeAt(500));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 500); }));
        QVERIFY(waitUntil([&] { return !inkAt(session->grabScreen(), 600, 500); }, 8000));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 500); }));
    }

    // U over the live desktop: the blocks are made of the desktop as it showed at the drag, and
    // stay as they are while it changes; undo gives the live desktop back there.
    void aBlurLiveCoversTheDesktopAsItWas()
    {
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        session->xdotool({ "key", "u" });
        tavrin->drag({ { 300, 250 }, { 400, 300 }, { 540, 370 } });
        session->xdotool({ "mousemove", "1000", "650" });
        const QRect area(300, 250, 240, 120);
        const auto onlyBlocks = [&](const QImage &shown) { return inBlocks(shown, area, 12); };
        QVERIFY(waitUntil([&] { return onlyBlocks(session->grabScreen()); }));
        const QImage blocks = session->grabScreen().copy(area);
        // Of the desktop's own colours, not of black or an empty window.
        QVERIFY(qGray(blocks.pixel(30, 30)) > 20);
        const QImage second = desktopPattern(session->screenSize(), 1);
        session->setDesktop(second);
        // Beside the blocks (the notice that says so is below them).
        const QRect beside(560, 250, 400, 120);
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), second, beside) == 0; }));
        QCOMPARE(session->grabScreen().copy(area), blocks);
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), second, area) == 0; }));
    }

    // S over the live desktop: dark all round, the circle round the pointer showing the desktop
    // live; without a compositing manager too, where the dark cannot be translucent.
    void theSpotlightShowsLive()
    {
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        const auto darkened = [&](const QImage &screen, const QImage &under, QPoint at) {
            int shown = 0, below = 0;
            for (int y = at.y() - 8; y <= at.y() + 8; ++y)
                for (int x = at.x() - 8; x <= at.x() + 8; ++x) {
                    shown += qGray(screen.pixel(x, y));
                    below += qGray(under.pixel(x, y));
                }
            return shown * 2 < below;
        };
        session->xdotool({ "mousemove", "600", "400" });
        // Where the first switch-on's hint shows (without a compositing manager): the dark
        // covers it, and it comes back whole.
        const QRect hint(300, 680, 680, 30);
        const QImage hintShown = session->grabScreen().copy(hint);
        const bool hintInSight = differingPixels(session->grabScreen(), desktop, hint) > 1000;
        session->xdotool({ "key", "s" });
        const QRect lit(540, 390, 40, 20); // left of the pointer and its badge
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return darkened(screen, desktop, { 200, 600 })
                && differingPixels(screen, desktop, lit) == 0;
        }));
        // The circle shows the desktop as it changes.
        const QImage second = desktopPattern(session->screenSize(), 1);
        session->setDesktop(second);
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return differingPixels(screen, second, lit) == 0
                && darkened(screen, second, { 200, 600 });
        }));
        session->xdotool({ "key", "s" });
        // Above the first switch-on's hint, which no stroke has taken away yet.
        const QRect aboveHint(300, 440, 700, 200);
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return differingPixels(screen, second, aboveHint) == 0
                && (hintInSight ? screen.copy(hint) == hintShown
                                : differingPixels(screen, second, hint) == 0);
        }));
    }

private:
    // Live (F), a stroke across where the window below lies, then input let through (M); each
    // step seen on the screen.
    bool strokeLiveThenLetThrough()
    {
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        if (frozenStrip.isNull()
            || !pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true))
            return false;
        const QImage liveStrip = stripLook(*session, *tavrin);
        tavrin->drag(strokeAt(400, 450, 850));
        return waitUntil([&] { return inkAt(session->grabScreen(), 800, 400); })
            && pressAndWaitForStrip(*session, *tavrin, "m", liveStrip, true);
    }
};

QTEST_MAIN(LiveInkTest)
#include "test_live_ink.moc"
