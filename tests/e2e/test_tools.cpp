// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"

#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

// Key 1 chooses this pen colour.
const QColor red(230, 20, 20);
// The highlighter lays the pen colour over the desktop at this opacity.
constexpr qreal highlightOpacity = 96 / 255.0;

bool isRed(QRgb pixel)
{
    return qAbs(qRed(pixel) - red.red()) <= 12 && qAbs(qGreen(pixel) - red.green()) <= 12
        && qAbs(qBlue(pixel) - red.blue()) <= 12;
}

int redIn(const QImage &screen, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isRed(screen.pixel(x, y));
    return count;
}

// The desktop's pixel as the highlighter shows it.
QRgb highlighted(QRgb desktop)
{
    const auto blend = [](int under, int over) {
        return qRound(under * (1 - highlightOpacity) + over * highlightOpacity);
    };
    return qRgb(blend(qRed(desktop), red.red()), blend(qGreen(desktop), red.green()),
        blend(qBlue(desktop), red.blue()));
}

bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// The drawing tools, chosen by key, tool strip and menu, judged on the screen's pixels.
class ToolsTest : public DrawingModeFixture
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startProgram());
        session->xdotool({ "key", "1" }); // red
    }

    // B: each click a red disc with the next number; undo takes the last back and the next
    // click gets its number again (the same pixels); after 清空重写 the numbers start at 1.
    void badgesCountUpAndGiveTheirNumberBack()
    {
        session->xdotool({ "key", "k" }); // on the black page, every badge on the same ground
        session->xdotool({ "key", "b" });
        const QList<QPoint> places { { 300, 300 }, { 400, 300 }, { 500, 300 } };
        const auto badgeAt = [&](const QImage &screen, QPoint at) {
            return screen.copy(QRect(at - QPoint(20, 20), QSize(41, 41)));
        };
        // Clicked, then the pointer (and the tool badge beside it) away from the discs.
        const auto click = [&](QPoint at) {
            session->xdotool({ "mousemove", QString::number(at.x()), QString::number(at.y()),
                "click", "1", "mousemove", "700", "600" });
        };
        for (const QPoint at : places) {
            click(at);
            QVERIFY(waitUntil([&] {
                return redIn(session->grabScreen(), QRect(at.x() - 4, at.y() - 12, 8, 4)) == 32;
            }));
        }
        const QImage three = session->grabScreen();
        // Each its own number: no two alike.
        QVERIFY(badgeAt(three, places[0]) != badgeAt(three, places[1]));
        QVERIFY(badgeAt(three, places[1]) != badgeAt(three, places[2]));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(
            waitUntil([&] { return redIn(session->grabScreen(), QRect(480, 280, 41, 41)) == 0; }));
        click(places[2]);
        QVERIFY(waitUntil([&] {
            return badgeAt(session->grabScreen(), places[2]) == badgeAt(three, places[2]);
        }));
        // A wipe, then a badge where the third was: it shows the first one's number.
        tavrin->clickToolControl("按钮1");
        QVERIFY(
            waitUntil([&] { return redIn(session->grabScreen(), QRect(280, 280, 241, 41)) == 0; }));
        click(places[2]);
        QVERIFY(waitUntil([&] {
            return badgeAt(session->grabScreen(), places[2]) == badgeAt(three, places[0]);
        }));
    }

    // U: a drag over the desktop's picture turns it into blocks of one colour each, on the
    // screen and in the copy a save would write; undo brings the picture back.
    void aPixelatedAreaShowsOnlyBlocks()
    {
        session->xdotool({ "key", "u" });
        tavrin->drag({ { 300, 250 }, { 400, 300 }, { 540, 370 } });
        const QRect area(300, 250, 240, 120);
        const auto onlyBlocks = [&](const QImage &shown) { return inBlocks(shown, area, 12); };
        QVERIFY(waitUntil([&] { return onlyBlocks(session->grabScreen()); }));
        session->xdotool({ "key", "ctrl+c" });
        const QImage copied = session->clipboardPicture();
        QVERIFY(!copied.isNull());
        QVERIFY(onlyBlocks(copied));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), desktop, area) == 0; }));
    }

    // S: the screen darkens but around the pointer, and the bright circle follows it and grows
    // with +; it is never in a copy, and Esc ends it before it would end drawing mode.
    void theSpotlightFollowsThePointerAndIsNeverCopied()
    {
        // Over a small square around the point: on average at most half as bright as the desktop.
        const auto darkened = [&](const QImage &screen, QPoint at) {
            int shown = 0, under = 0;
            for (int y = at.y() - 8; y <= at.y() + 8; ++y)
                for (int x = at.x() - 8; x <= at.x() + 8; ++x) {
                    shown += qGray(screen.pixel(x, y));
                    under += qGray(desktop.pixel(x, y));
                }
            return shown * 2 < under;
        };
        const auto asDesktop = [&](const QImage &screen, QPoint at) {
            return near(screen.pixel(at), desktop.pixel(at), 2);
        };
        session->xdotool({ "mousemove", "600", "400" });
        session->xdotool({ "key", "s" });
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return darkened(screen, { 200, 250 }) && asDesktop(screen, { 560, 400 });
        }));
        session->xdotool({ "mousemove", "300", "300" });
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return asDesktop(screen, { 260, 300 }) && darkened(screen, { 560, 400 })
                && darkened(screen, { 170, 300 });
        }));
        // Larger: three steps of + bring a point 130 pixels away into the light.
        session->xdotool({ "key", "--delay", "50", "plus", "plus", "plus" });
        QVERIFY(waitUntil([&] { return asDesktop(session->grabScreen(), { 170, 300 }); }));
        session->xdotool({ "key", "ctrl+c" });
        const QImage copied = session->clipboardPicture();
        QVERIFY(!copied.isNull());
        QCOMPARE(differingPixels(copied, desktop, QRect(700, 450, 300, 200)), 0);
        // Esc takes the spotlight away first; drawing mode stays on.
        session->xdotool({ "key", "Escape" });
        QVERIFY(waitUntil([&] { return asDesktop(session->grabScreen(), { 560, 400 }); }));
        QVERIFY(tavrin->waitForDrawingMode(true));
        QCOMPARE(differingPixels(session->grabScreen(), desktop, QRect(700, 450, 300, 200)), 0);
    }

    // G: with fading ink on, two strokes stay a while and then go together; Ctrl+Z brings both
    // back, and they stay. A stroke from before G stays throughout.
    void fadingInkGoesTogetherAndComesBackWithUndo()
    {
        tavrin->drag({ { 300, 200 }, { 450, 200 }, { 600, 200 } });
        QVERIFY(
            waitUntil([&] { return redIn(session->grabScreen(), QRect(440, 196, 20, 9)) > 0; }));
        session->xdotool({ "key", "g" });
        tavrin->drag({ { 300, 300 }, { 450, 300 }, { 600, 300 } });
        tavrin->drag({ { 300, 400 }, { 450, 400 }, { 600, 400 } });
        const auto strokes = [&](const QImage &screen) {
            return QList<bool> { redIn(screen, QRect(440, 196, 20, 9)) > 0,
                redIn(screen, QRect(440, 296, 20, 9)) > 0,
                redIn(screen, QRect(440, 396, 20, 9)) > 0 };
        };
        QVERIFY(waitUntil([&] {
            return strokes(session->grabScreen()) == QList<bool>({ true, true, true });
        }));
        QVERIFY(waitUntil([&] {
            return strokes(session->grabScreen()) == QList<bool>({ true, false, false });
        }));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] {
            return strokes(session->grabScreen()) == QList<bool>({ true, true, true });
        }));
    }

    // V: a rectangle picked up by its edge and dragged leaves the picture showing where it was;
    // a colour key recolours it, Delete takes it away and Ctrl+Z brings it back; a rubber band
    // takes it and an ellipse together; the selection's frame is never in a copy.
    void aSelectedRectangleMovesRecoloursAndGoes()
    {
        const QColor green(0, 160, 60);
        const auto isGreen = [&](QRgb pixel) { return near(pixel, green.rgb(), 12); };
        session->xdotool({ "key", "r" });
        tavrin->drag({ { 300, 200 }, { 420, 280 }, { 500, 350 } });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(400, 200)); }));
        session->xdotool({ "key", "v" });
        tavrin->drag({ { 400, 200 }, { 450, 240 }, { 500, 280 }, { 600, 300 } });
        // The pointer, and the tool's badge beside it, away from what is judged.
        session->xdotool({ "mousemove", "1000", "650" });
        const QList<QPoint> edges { { 600, 300 }, { 500, 375 }, { 700, 375 }, { 600, 450 } };
        const auto edgesAre = [&](const std::function<bool(QRgb)> &colour) {
            const QImage screen = session->grabScreen();
            return std::all_of(
                edges.begin(), edges.end(), [&](QPoint p) { return colour(screen.pixel(p)); });
        };
        QVERIFY(waitUntil([&] { return edgesAre(isRed); }));
        // Where its top and left edges were, the picture again.
        const QRect oldTop(290, 190, 200, 20), oldLeft(290, 190, 20, 170);
        QCOMPARE(differingPixels(session->grabScreen(), desktop, oldTop), 0);
        QCOMPARE(differingPixels(session->grabScreen(), desktop, oldLeft), 0);
        session->xdotool({ "key", "2" });
        QVERIFY(waitUntil([&] { return edgesAre(isGreen); }));
        const QRect moved(480, 280, 240, 190);
        session->xdotool({ "key", "Delete" });
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), desktop, moved) == 0; }));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return edgesAre(isGreen); }));

        session->xdotool({ "key", "e" });
        tavrin->drag({ { 800, 200 }, { 850, 230 }, { 900, 260 } });
        session->xdotool({ "mousemove", "1000", "650" });
        QVERIFY(waitUntil([&] { return isGreen(session->grabScreen().pixel(900, 230)); }));
        session->xdotool({ "key", "v" });
        tavrin->drag({ { 470, 170 }, { 700, 300 }, { 950, 480 } });
        session->xdotool({ "mousemove", "1000", "650" });
        // Both framed now, the frame's corner handle at the rectangle's left and the ellipse's
        // top; the copy shows them as drawn, without the frame.
        const QRect handle(491, 191, 9, 9);
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), desktop, handle) > 20; }));
        session->xdotool({ "key", "ctrl+c" });
        const QImage copied = session->clipboardPicture();
        QVERIFY(!copied.isNull());
        QVERIFY(isGreen(copied.pixel(600, 300)));
        QCOMPARE(differingPixels(copied, desktop, handle), 0);
        session->xdotool({ "key", "Delete" });
        const QRect both(480, 180, 440, 290);
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), desktop, both) == 0; }));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil(
            [&] { return edgesAre(isGreen) && isGreen(session->grabScreen().pixel(900, 230)); }));
        // Selected again by a click on its edge; Esc drops the selection first, and drawing
        // mode stays on.
        session->xdotool({ "mousemove", "600", "300", "click", "1", "mousemove", "1000", "650" });
        const QRect rectangleHandle(491, 291, 6, 6);
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), desktop, rectangleHandle) > 10; }));
        session->xdotool({ "key", "Escape" });
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), desktop, rectangleHandle) == 0; }));
        QVERIFY(tavrin->toolWindow().has_value());
        QVERIFY(edgesAre(isGreen));
    }

    void aLineStaysStraightAlthoughTheDragWobbles()
    {
        session->xdotool({ "key", "l" });
        tavrin->drag(
            { { 300, 300 }, { 380, 312 }, { 460, 290 }, { 540, 314 }, { 620, 288 }, { 700, 300 } });
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return isRed(screen.pixel(350, 300)) && isRed(screen.pixel(650, 300));
        }));
        const QImage screen = session->grabScreen();
        // Where the pointer wandered, the desktop is untouched.
        QCOMPARE(differingPixels(screen, desktop, QRect(310, 306, 380, 12)), 0);
        QCOMPARE(differingPixels(screen, desktop, QRect(310, 282, 380, 12)), 0);
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), desktop, QRect(290, 290, 420, 20)) == 0;
        }));
        session->xdotool({ "key", "ctrl+y" });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(500, 300)); }));
    }

    void rectangleAndEllipseAreOutlinesSavedAsSeen()
    {
        session->xdotool({ "key", "r" });
        tavrin->drag({ { 300, 200 }, { 420, 280 }, { 500, 350 } });
        session->xdotool({ "key", "e" });
        tavrin->drag({ { 600, 200 }, { 700, 300 }, { 800, 350 } });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(800, 275)); }));
        const QImage screen = session->grabScreen();
        for (const QPoint p : { QPoint(400, 200), QPoint(300, 275), QPoint(500, 275),
                 QPoint(400, 350), QPoint(700, 200), QPoint(800, 275), QPoint(700, 350) })
            QVERIFY2(isRed(screen.pixel(p)), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
        QCOMPARE(differingPixels(screen, desktop, QRect(306, 206, 188, 138)), 0);
        QCOMPARE(differingPixels(screen, desktop, QRect(640, 240, 120, 70)), 0);
        QCOMPARE(differingPixels(screen, desktop, QRect(600, 200, 12, 12)), 0); // a corner
        QTemporaryDir folder;
        const QString path = folder.filePath("figures.png");
        QVERIFY(tavrin->saveAs(path));
        QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0 && tavrin->toolWindow(); }));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(differingPixels(saved, screen, QRect(290, 190, 520, 170)), 0);
    }

    void anArrowHasAHeadAtTheReleaseEnd()
    {
        session->xdotool({ "key", "a" });
        tavrin->drag({ { 300, 500 }, { 450, 520 }, { 600, 500 } });
        // The shaft is as wide as the pen (5); near the tip the head is wider.
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return isRed(screen.pixel(400, 500)) && isRed(screen.pixel(588, 503))
                && isRed(screen.pixel(588, 496));
        }));
        const QImage screen = session->grabScreen();
        QCOMPARE(differingPixels(screen, desktop, QRect(400, 503, 1, 1)), 0);
        QCOMPARE(differingPixels(screen, desktop, QRect(400, 496, 1, 1)), 0);
        QCOMPARE(differingPixels(screen, desktop, QRect(604, 494, 6, 12)), 0);
    }

    void typedTextIsPutOnThePictureAndEveryKeyIsText()
    {
        session->xdotool({ "key", "t" });
        session->xdotool({ "mousemove", "300", "600", "click", "1" });
        const QRect text(300, 600, 140, 30);
        // Tool letters, an Esc-free colour key and a plus are all text while typing.
        session->xdotool({ "type", "--delay", "30", "Plate 2+" });
        QVERIFY(waitUntil([&] { return redIn(session->grabScreen(), text) > 60; }));
        session->xdotool({ "key", "Escape" });
        // Esc put the text down and left drawing mode on; the text stays in red.
        QTest::qWait(300);
        QVERIFY(tavrin->drawingWindow().has_value());
        QVERIFY(redIn(session->grabScreen(), text) > 60);
        // Still the text tool: a drag makes no stroke.
        tavrin->drag({ { 300, 700 }, { 500, 700 } });
        session->xdotool({ "key", "Return" });
        QTest::qWait(200);
        QCOMPARE(redIn(session->grabScreen(), QRect(320, 695, 160, 10)), 0);
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), desktop, text) == 0; }));
    }

    void theHighlighterLetsTheDesktopThroughAndCrossesItselfEvenly()
    {
        session->xdotool({ "key", "h" });
        // Right, up, left and down through the first stretch.
        // A stroke starts at the first motion after the press.
        tavrin->drag({ { 300, 450 }, { 302, 450 }, { 450, 450 }, { 600, 450 }, { 600, 350 },
            { 450, 350 }, { 450, 450 }, { 450, 550 } });
        const auto shows = [&](const QImage &screen, QPoint p) {
            return near(screen.pixel(p), highlighted(desktop.pixel(p)));
        };
        QVERIFY(waitUntil([&] { return shows(session->grabScreen(), QPoint(450, 530)); }));
        const QImage screen = session->grabScreen();
        // Covered once, and where the stroke crosses itself: the same blend of desktop and pen.
        for (const QPoint p : { QPoint(350, 450), QPoint(351, 450), QPoint(520, 452),
                 QPoint(450, 450), QPoint(452, 448), QPoint(450, 400) })
            QVERIFY2(shows(screen, p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
        // The desktop's texture shows through: neighbours differ as on the desktop.
        QVERIFY(screen.pixel(350, 450) != screen.pixel(351, 450));
    }

    void theEraserClearsItsPathAndAnUndoBringsItBack()
    {
        tavrin->drag({ { 300, 650 }, { 302, 650 }, { 500, 650 }, { 700, 650 } });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(500, 650)); }));
        session->xdotool({ "key", "x" });
        tavrin->drag({ { 500, 610 }, { 500, 650 }, { 500, 690 } });
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), desktop, QRect(496, 640, 9, 20)) == 0;
        }));
        QVERIFY(isRed(session->grabScreen().pixel(350, 650)));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(500, 650)); }));
    }

    void theSlantedNibSweepsARibbon()
    {
        for (int i = 0; i < 10; ++i)
            session->xdotool({ "key", "plus" }); // the slider, and so the nib, at 15
        session->xdotool({ "key", "n" });
        // One long motion: the ribbon between its ends is whole.
        tavrin->drag({ { 300, 700 }, { 302, 700 }, { 600, 700 } });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(450, 708)); }));
        const QImage screen = session->grabScreen();
        QVERIFY(isRed(screen.pixel(450, 701)) && isRed(screen.pixel(450, 714)));
        QCOMPARE(differingPixels(screen, desktop, QRect(440, 720, 20, 10)), 0);
    }

    // The laser: a trail in the pen colour while the button is held, gone within 3 s of the
    // release; not an undo step (Ctrl+Z takes the stroke drawn before it), and in no save.
    void theLaserTrailShowsWhileHeldThenFadesAndIsNeverKept()
    {
        tavrin->drag({ { 300, 650 }, { 302, 650 }, { 500, 650 }, { 700, 650 } });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(500, 650)); }));
        session->xdotool({ "key", "q" });
        tavrin->holdAlong(400, 300, 700);
        // Left of the pen marker, which waits beside the pointer.
        const QRect trail(300, 380, 390, 40);
        QVERIFY(waitUntil([&] { return redIn(session->grabScreen(), trail) > 200; }));
        session->xdotool({ "mouseup", "1" });
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), desktop, trail) == 0; }, 3000));
        const QString path = QDir::temp().filePath(
            QStringLiteral("tavrin-laser-%1.png").arg(QCoreApplication::applicationPid()));
        const auto removeSave = qScopeGuard([&] { QFile::remove(path); });
        QVERIFY(tavrin->saveAs(path));
        QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0 && tavrin->toolWindow(); }));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(differingPixels(saved, desktop, trail), 0);
        QVERIFY(isRed(saved.pixel(500, 650)));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return !isRed(session->grabScreen().pixel(500, 650)); }));
    }

    void theToolStripChoosesATool()
    {
        // Just below the tool window, not over it, once the window manager has framed both.
        QVERIFY(waitUntil([&] {
            const auto strip = tavrin->toolStrip();
            const auto tools = tavrin->toolWindow();
            return strip && tools && strip->frame.top() > tools->frame.bottom()
                && strip->frame.top() < tools->frame.bottom() + 10;
        }));
        QVERIFY(tavrin->clickToolStripButton(3)); // the rectangle
        tavrin->drag({ { 300, 200 }, { 500, 350 } });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(400, 350)); }));
        QCOMPARE(differingPixels(session->grabScreen(), desktop, QRect(306, 206, 188, 138)), 0);
    }

    void theMenuChoosesATool()
    {
        session->xdotool({ "mousemove", "700", "250", "click", "3" });
        const auto menu = [&] { return tavrin->popupAt(QPoint(705, 255)); };
        QVERIFY(waitUntil([&] { return menu().has_value(); }));
        // Undo and redo are not available yet: the first entry the keys reach is the pen,
        // the fifth the ellipse.
        session->xdotool({ "key", "Down", "Down", "Down", "Down", "Down", "Return" });
        QVERIFY(waitUntil([&] { return !menu().has_value(); }));
        tavrin->drag({ { 300, 200 }, { 500, 350 } });
        QVERIFY(waitUntil([&] { return isRed(session->grabScreen().pixel(300, 275)); }));
        QCOMPARE(differingPixels(session->grabScreen(), desktop, QRect(300, 200, 12, 12)), 0);
    }
};

QTEST_MAIN(ToolsTest)
#include "test_tools.moc"
