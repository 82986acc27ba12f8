// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"

#include <QtTest>

namespace {

// Compares channel by channel: with tolerance 20, a green of 214 matches 194 to 234.
bool near(QRgb a, QRgb b, int tolerance = 30)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

using PixelTest = std::function<bool(QRgb)>;

// At least half-way from white to black: antialiased edges count by half.
bool inked(QRgb pixel)
{
    return qGray(pixel) < 160;
}
bool reddish(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// How many pixels of the column around y pass the test: the stroke's thickness there.
int thicknessAt(const QImage &screen, int x, int y, const PixelTest &test = inked)
{
    // Looks at 81 rows, y - 40 to y + 40, so y must lie at least 40 pixels inside the screen.
    // Matches need not touch: anything else in that column that passes the test is counted too.
    int count = 0;
    for (int dy = -40; dy <= 40; ++dy)
        count += test(screen.pixel(x, y + dy)) ? 1 : 0;
    return count;
}

QImage whiteDesktop(QSize size)
{
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

} // namespace

// Drawing over the frozen desktop with real pointer events, and the pen settings.
class PenTest : public DrawingModeFixture
{
    Q_OBJECT
public:
    // White everywhere makes any dark pixel away from the program's own windows count as ink.
    PenTest() : DrawingModeFixture({ whiteDesktop, true }) { }

private slots:
    void strokeTakesTheChosenWidth_data()
    {
        // The wheel turned over the slider, far enough to take it to either end (its pointer
        // button: 4 up, 5 down).
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("width");
        QTest::newRow("at start") << 0 << 5;
        QTest::newRow("slider at 1") << 5 << 1;
        QTest::newRow("slider at 30") << 4 << 30;
    }

    void strokeTakesTheChosenWidth()
    {
        QFETCH(int, wheel);
        QFETCH(int, width);
        if (wheel != 0) {
            const QPoint slider = tavrin->toolControl("滑块条1");
            session->xdotool(
                { "mousemove", QString::number(slider.x()), QString::number(slider.y()), "click",
                    "--repeat", "15", "--delay", "20", QString::number(wheel) });
        }
        tavrin->drag({ { 300, 400 }, { 302, 400 }, { 400, 400 }, { 500, 400 }, { 700, 400 } });
        // The stroke's last stretch is drawn when the button is released: all of it is waited for.
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return thicknessAt(screen, 350, 400) > 0 && thicknessAt(screen, 500, 400) > 0
                && thicknessAt(screen, 650, 400) > 0;
        }));
        const QImage screen = session->grabScreen();
        QVERIFY2(qAbs(thicknessAt(screen, 500, 400) - width) <= 2,
            qPrintable(QString::number(thicknessAt(screen, 500, 400))));
        QVERIFY(thicknessAt(screen, 350, 400) > 0);
        QVERIFY(thicknessAt(screen, 650, 400) > 0);

        // The preview strip shows a bar of the same width about 44 pixels from its left, from
        // the start.
        const QPoint strip = tavrin->toolWindow()->geometry.topLeft() + QPoint(8, 20);
        int dark = 0;
        for (int x = 0; x < 68; ++x)
            dark += qGray(screen.pixel(strip.x() + x, strip.y() + 5)) < 100 ? 1 : 0;
        QVERIFY2(qAbs(dark - width) <= 2, qPrintable(QString::number(dark)));
    }

    // The + key pressed while the button is held: the stroke under way keeps its width, the next
    // one is a step wider, and the slider shows the next one's width.
    void aWidthChangedDuringAStrokeIsTheNextStrokes()
    {
        const auto at = [](int x, int y) {
            return QStringList { QString::number(x), QString::number(y) };
        };
        // The button stays down when this call ends, so the key presses that follow fall in the
        // middle of the stroke.
        session->xdotool(QStringList { "mousemove" } + at(300, 300)
            + QStringList { "mousedown", "1" } + QStringList { "mousemove" } + at(320, 300)
            + QStringList { "mousemove" } + at(400, 300));
        session->xdotool({ "key", "plus", "key", "plus", "key", "plus" });
        session->xdotool(QStringList { "mousemove" } + at(500, 300) + QStringList { "mousemove" }
            + at(600, 300) + QStringList { "mouseup", "1" });
        tavrin->drag({ { 300, 500 }, { 302, 500 }, { 400, 500 }, { 600, 500 } });
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return thicknessAt(screen, 550, 300) > 0 && thicknessAt(screen, 550, 500) > 0;
        }));
        const QImage screen = session->grabScreen();
        // Column 550 lies beyond x = 400, where the keys were pressed, so this measures the part
        // drawn after the change.
        QVERIFY2(qAbs(thicknessAt(screen, 550, 300) - 5) <= 2,
            qPrintable(QString::number(thicknessAt(screen, 550, 300))));
        // Three presses of one step each: 5 + 3 = 8.
        QVERIFY2(qAbs(thicknessAt(screen, 550, 500) - 8) <= 2,
            qPrintable(QString::number(thicknessAt(screen, 550, 500))));
        const QPoint strip = tavrin->toolWindow()->geometry.topLeft() + QPoint(8, 20);
        int dark = 0;
        for (int x = 0; x < 68; ++x)
            dark += qGray(screen.pixel(strip.x() + x, strip.y() + 5)) < 100 ? 1 : 0;
        QVERIFY2(qAbs(dark - 8) <= 2, qPrintable(QString::number(dark)));
    }

    void colourAppliesToLaterStrokesOnly()
    {
        tavrin->drag({ { 300, 300 }, { 302, 300 }, { 500, 300 } });
        QVERIFY(tavrin->choosePaletteColour(4));
        tavrin->drag({ { 300, 500 }, { 302, 500 }, { 500, 500 } });
        QVERIFY(
            waitUntil([&] { return thicknessAt(session->grabScreen(), 400, 500, reddish) >= 4; }));
        // Grabbed after the red stroke shows, so the first stroke is judged after the colour
        // changed.
        const QImage screen = session->grabScreen();
        QCOMPARE(thicknessAt(screen, 400, 300, reddish), 0);
        QVERIFY(thicknessAt(screen, 400, 300) >= 4);

        // A second choice, after the first.
        QVERIFY(tavrin->choosePaletteColour(6));
        tavrin->drag({ { 300, 650 }, { 302, 650 }, { 500, 650 } });
        // The default test would miss this ink: pure yellow has a qGray of 215, well above the 160
        // limit for inked.
        const auto yellowish
            = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 90; };
        QVERIFY(waitUntil(
            [&] { return thicknessAt(session->grabScreen(), 400, 650, yellowish) >= 4; }));
    }

    void strokesAlongTheEdgesFollowThePointer_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("left edge") << QPoint(0, 300) << QPoint(40, 340);
        QTest::newRow("top edge") << QPoint(600, 0) << QPoint(640, 40);
    }

    void strokesAlongTheEdgesFollowThePointer()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        // Pressed just before the edge point, so that the stroke's first point lies on the edge.
        const QPoint pressAt = start.x() == 0 ? start - QPoint(0, 4) : start - QPoint(4, 0);
        // For the left edge this presses at (0, 296), passes (0, 300) and ends at (40, 340); for
        // the top edge it presses at (596, 0).
        tavrin->drag({ pressAt, start, end });
        const QPoint middle = (start + end) / 2;
        QVERIFY(waitUntil([&] { return qGray(session->grabScreen().pixel(middle)) < 60; }));
        // No upright or level segment stands in for the diagonal.
        const QImage screen = session->grabScreen();
        // These two points lie near the corners a detour would take. For the left edge, going
        // level first and then down would ink (40, 306), and going down first would ink (6, 340).
        QVERIFY(qGray(screen.pixel(end.x(), start.y() + 6)) > 200);
        QVERIFY(qGray(screen.pixel(start.x() + 6, end.y())) > 200);
    }

    void aClickWithoutMovementLeavesNoMark()
    {
        session->xdotool({ "mousemove", "600", "300", "sleep", "0.05", "click", "1" });
        // The marker beside the pointer would otherwise reach into the square checked below, which
        // runs to (619, 319).
        session->xdotool({ "mousemove", "900", "600" });
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), whiteDesktop(session->screenSize()),
                       QRect(580, 280, 40, 40))
                == 0;
        }));
    }

    void markerFollowsThePointer()
    {
        const QRgb nib = qRgb(255, 214, 64);
        // Searches the 14 by 14 pixels that start 10 right of and 10 below the pointer: for (702,
        // 300), x 712 to 725 and y 310 to 323. More than 10 of the 196 must have the nib's colour.
        const auto markerAt = [&](QPoint tip) {
            const QImage screen = session->grabScreen();
            int hits = 0;
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 14; ++x)
                    hits += near(screen.pixel(tip.x() + 10 + x, tip.y() + 10 + y), nib, 20) ? 1 : 0;
            return hits > 10;
        };
        session->xdotool({ "mousemove", "700", "300", "sleep", "0.02", "mousemove", "702", "300" });
        QVERIFY(waitUntil([&] { return markerAt({ 702, 300 }); }));
        session->xdotool({ "mousemove", "400", "600", "sleep", "0.02", "mousemove", "402", "600" });
        QVERIFY(waitUntil([&] { return markerAt({ 402, 600 }); }));
        // Checked once the marker shows at its new place, so a copy left behind at the old one
        // would fail here.
        QVERIFY(!markerAt({ 702, 300 }));
    }
};

QTEST_MAIN(PenTest)
#include "test_pen.moc"
