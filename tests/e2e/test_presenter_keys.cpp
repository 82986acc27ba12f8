// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"

#include <QtTest>

namespace {

// Drives the drawing program with synthetic keys, clicks and drags, and judges the results mainly
// by the colour of pixels in screen grabs. Most tests draw a horizontal stroke with strokeAt, wait
// until ink shows at its midpoint, then press the keys under test and look at that point again.
// The midpoint matters: a stroke from 400 to 800 is checked at x = 600. Input takes effect with a
// delay, so a wait normally stands between an action and the checks that depend on it.
QList<QPoint> strokeAt(int y, int from = 400, int to = 800)
{
    return { { from, y }, { from + 2, y }, { (from + to) / 2, y }, { to - 50, y }, { to, y } };
}

// A black page passes this test too, since its grey value is 0, so ink is looked for on the
// desktop and the white page but not on the black one.
bool inkAt(const QImage &screen, int x, int y)
{
    return qGray(screen.pixel(x, y)) < 40;
}

// Counts dark pixels in a column of 61 centred on y, whether or not they touch, so dark background
// nearby would be counted as well.
int thicknessAt(const QImage &screen, int x, int y)
{
    int count = 0;
    for (int dy = -30; dy <= 30; ++dy)
        count += inkAt(screen, x, y + dy) ? 1 : 0;
    return count;
}

// Such a pixel has a grey value of at least 62 (181 * 11 / 32), so inkAt never takes it for dark
// ink and red strokes need their own count.
bool reddish(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

} // namespace

// The keys a presenter uses while drawing: copy, pages, Esc, colours, width and the magnifier.
class PresenterKeysTest : public DrawingModeFixture
{
    Q_OBJECT
private slots:
    void aFirstHintAndCopyToTheClipboard()
    {
        const QImage pattern = desktopPattern(session->screenSize());
        // The hint for a new user, at the bottom, away from the tool window.
        const QRect hintArea(340, 600, 600, 160);
        // The hint has to be seen on screen first, or its absence from the copied picture would
        // prove nothing.
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), pattern, hintArea) > 1000; }));
        tavrin->drag(strokeAt(400));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 400); }));
        session->xdotool({ "key", "ctrl+c" });
        const QImage copied = session->clipboardPicture();
        QVERIFY(!copied.isNull());
        QCOMPARE(copied.size(), session->screenSize());
        QVERIFY(inkAt(copied, 600, 400));
        // No tool window, no hint: the frozen desktop there.
        QCOMPARE(differingPixels(copied, pattern, QRect(0, 0, 300, 140)), 0);
        QCOMPARE(differingPixels(copied, pattern, hintArea), 0);
    }

    void whiteAndBlackPagesAndBack()
    {
        const QImage pattern = desktopPattern(session->screenSize());
        tavrin->drag(strokeAt(400));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 400); }));
        session->xdotool({ "key", "w" });
        QVERIFY(waitUntil(
            [&] { return session->grabScreen().pixel(600, 250) == qRgb(255, 255, 255); }));
        QVERIFY(inkAt(session->grabScreen(), 600, 400));
        session->xdotool({ "key", "k" });
        QVERIFY(waitUntil([&] { return session->grabScreen().pixel(600, 250) == qRgb(0, 0, 0); }));
        session->xdotool({ "key", "k" });
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), pattern, QRect(400, 200, 380, 100)) == 0;
        }));
        // Undo works across pages.
        session->xdotool({ "key", "w" });
        // The stroke was drawn over the desktop, yet it is undone while the white page shows.
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return !inkAt(session->grabScreen(), 600, 400); }));
        QCOMPARE(session->grabScreen().pixel(600, 400), qRgb(255, 255, 255));
    }

    void escKeepsTheDrawingForTheNextSwitchOn()
    {
        tavrin->drag(strokeAt(400));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 400); }));
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        QVERIFY(!inkAt(session->grabScreen(), 600, 400));
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 400); }));
    }

    void escClosesTheMenuWithoutSwitchingOff()
    {
        session->xdotool({ "mousemove", "700", "250", "click", "3" });
        const auto menu = [&] { return tavrin->popupAt(QPoint(705, 255)); };
        QVERIFY(waitUntil([&] { return menu().has_value(); }));
        QVERIFY(menu()->geometry.height() > 200);
        session->xdotool({ "key", "Escape" });
        QVERIFY(waitUntil([&] { return !menu().has_value(); }));
        // Passes only if the drawing window is still there through the whole timeout, so a
        // successful run always waits it out.
        QVERIFY(!waitUntil([&] { return !tavrin->drawingWindow().has_value(); }, 1000));
    }

    void aColourKeyAndCtrlWheelChangeTheNextStroke()
    {
        tavrin->drag(strokeAt(300));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 300); }));
        const int before = thicknessAt(session->grabScreen(), 600, 300);
        session->xdotool({ "key", "1" });
        // Button 4 is a wheel notch up. Ctrl is released in the same command so that the following
        // drag is a plain one.
        session->xdotool({ "mousemove", "600", "500", "keydown", "ctrl", "click", "--repeat", "5",
            "--delay", "30", "4", "keyup", "ctrl" });
        tavrin->drag(strokeAt(500));
        QVERIFY(waitUntil([&] { return reddish(session->grabScreen().pixel(600, 500)); }));
        int red = 0;
        const QImage screen = session->grabScreen();
        for (int dy = -30; dy <= 30; ++dy)
            red += reddish(screen.pixel(600, 500 + dy)) ? 1 : 0;
        // Five notches must add at least 4 pixels: a stroke 5 thick before needs 9 red ones now.
        QVERIFY2(red >= before + 4, qPrintable(QStringLiteral("%1 then %2").arg(before).arg(red)));
    }

    void aStrokeDrawnMagnifiedLandsWhereItWasSeen()
    {
        const QImage pattern = desktopPattern(session->screenSize());
        session->xdotool({ "mousemove", "640", "400", "key", "z" });
        session->xdotool({ "click", "--repeat", "3", "--delay", "40", "4" });
        // Three notches of 1.25 around (640, 400): the view shows from (312, 195) at 1.95 x.
        QVERIFY(waitForStillScreen());
        QVERIFY(differingPixels(session->grabScreen(), pattern, QRect(400, 200, 300, 100)) > 1000);
        tavrin->drag(strokeAt(300, 500, 780));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 640, 300); }));
        session->xdotool({ "key", "z" });
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), pattern, QRect(300, 200, 200, 100)) == 0;
        }));
        const QImage screen = session->grabScreen();
        // Screen y = 300 maps to 195 + 300 / 1.95, about 349, while x = 640 is the zoom centre and
        // stays put. The right end, 780, maps to about 712, so x = 760 must be bare.
        QVERIFY(inkAt(screen, 640, 349));
        QVERIFY(!inkAt(screen, 640, 300));
        QVERIFY(!inkAt(screen, 760, 349));
    }

private:
    // Each changed grab restarts the 300 ms count. A screen that never changed passes too, so the
    // caller checks separately that the view was magnified.
    bool waitForStillScreen()
    {
        QImage last = session->grabScreen();
        QElapsedTimer still;
        still.start();
        return waitUntil([&] {
            const QImage now = session->grabScreen();
            if (now != last) {
                last = now;
                still.restart();
            }
            return still.hasExpired(300);
        });
    }
};

QTEST_MAIN(PresenterKeysTest)
#include "test_presenter_keys.moc"
