// SPDX-License-Identifier: GPL-3.0-or-later
#include "StripLook.h"
#include "TavrinProcess.h"

#include <QtMath>
#include <QtTest>

namespace {

bool inked(QRgb pixel)
{
    return qGray(pixel) < 60;
}

} // namespace

// The main flows on the desktop that TAVRIN_E2E_DESKTOP names (openbox, a compositing manager
// with fading, fluxbox, two monitors), judged against the known desktop picture: nothing shifted,
// no menu, tool window or marker frozen or saved. One session and one program for all cases.
class DesktopsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        session = std::make_unique<X11Session>(X11Session::optionsFromEnvironment());
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        desktop = desktopPattern(session->screenSize());
        session->setDesktop(desktop);
        tavrin = std::make_unique<TavrinProcess>(*session);
        QVERIFY(tavrin->trayIcon().isValid());
    }

    void cleanupTestCase()
    {
        tavrin.reset();
        session.reset();
    }

    void aTrayClickFreezesTheWholeDesktopExactly()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        const auto drawing = tavrin->drawingWindow();
        QCOMPARE(drawing->geometry.topLeft(), QPoint(0, 0));
        QVERIFY(drawing->geometry.width() >= session->screenSize().width());
        QVERIFY(drawing->geometry.height() >= session->screenSize().height());
        // One task-bar entry at most: the drawing window has none.
        QVERIFY(session->windowStates(drawing->id).contains("SKIP_TASKBAR"));
        // The frame's outer edge at 10, 10 (a frame's border may lie outside what it reports).
        const bool placed = waitUntil([&] {
            const QPoint frame = tavrin->toolWindow()->frame.topLeft();
            return qAbs(frame.x() - 10) <= 1 && qAbs(frame.y() - 10) <= 1;
        });
        const auto tools = tavrin->toolWindow();
        QVERIFY2(placed,
            qPrintable(QStringLiteral("frame %1,%2 %3x%4, client %5,%6")
                           .arg(tools->frame.x())
                           .arg(tools->frame.y())
                           .arg(tools->frame.width())
                           .arg(tools->frame.height())
                           .arg(tools->geometry.x())
                           .arg(tools->geometry.y())));
        QVERIFY(waitUntil([&] { return frozenDesktopShown(); }));
        // A click on the tool window's title leaves the keyboard with the drawing window, and
        // the frozen desktop as bright as it is: a compositor dims a window that loses it.
        session->xdotool({ "mousemove", QString::number(tools->frame.center().x()),
            QString::number(tools->frame.top() + 6), "click", "1" });
        QVERIFY(!waitUntil(
            [&] { return session->inputFocus() != drawing->id || !frozenDesktopShown(); }, 1000));
        switchOff();
    }

    void switchingOnFromTheMenuFreezesNoMenu()
    {
        tavrin->chooseTrayMenuItem(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        // The tool's badge sits beside the pointer, which chose the item: the pointer goes beside
        // the tool strip (not over a button, whose tooltip would show), out of the areas looked
        // at.
        QVERIFY(waitUntil([&] { return tavrin->toolStrip().has_value(); }));
        const QRect strip = tavrin->toolStrip()->frame;
        session->xdotool(
            { "mousemove", QString::number(strip.right() + 5), QString::number(strip.top() + 5) });
        QVERIFY(waitUntil([&] { return frozenDesktopShown(); }));
        // Still so a moment later: a menu fading out is not in the frozen picture.
        QVERIFY(!waitUntil([&] { return !frozenDesktopShown(); }, 500));
        switchOff();
    }

    void aQuickBurstOfMovesDrawsEveryCorner()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        const QPoint centre(640, 420);
        QList<QPoint> corners;
        for (int i = 0; i <= 8; ++i)
            corners << centre
                    + QPoint(qRound(150 * qCos(i * M_PI / 4)), qRound(150 * qSin(i * M_PI / 4)));
        // The button goes down as a hand presses it; a window manager that binds clicks on
        // windows holds the pointer for a moment then. After that, a burst with no pause at all.
        QStringList burst { "mousemove", QString::number(corners[0].x()),
            QString::number(corners[0].y()), "sleep", "0.1", "mousedown", "1", "sleep", "0.05" };
        for (const QPoint &corner : corners.mid(1))
            burst << "mousemove" << QString::number(corner.x()) << QString::number(corner.y());
        burst << "mouseup"
              << "1";
        session->xdotool(burst);
        // The ink starts at the press and ends at the last motion; between them it rounds each
        // corner, passing halfway between the corner and the middle of its neighbours' midpoints.
        // A motion lost on the way would move the curve far from there.
        QList<QPoint> passes { corners[0] };
        for (int i = 1; i < 8; ++i)
            passes << (QPointF(corners[i]) * 0.75
                + QPointF(corners[i - 1] + corners[i + 1]) * 0.125)
                          .toPoint();
        passes << corners[8];
        QVERIFY(waitUntil([&] { return inked(session->grabScreen().pixel(passes[4])); }));
        const QImage screen = session->grabScreen();
        for (const QPoint &point : passes)
            QVERIFY2(inked(screen.pixel(point)),
                qPrintable(QStringLiteral("near corner %1,%2").arg(point.x()).arg(point.y())));
        tavrin->clickToolControl("按钮1");
        switchOff();
    }

    void threeSavesHoldTheFrozenDesktopAndTheStrokes()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        const QList<int> strokeXs = strokeColumns();
        for (const int x : strokeXs)
            tavrin->drag({ { x, 400 }, { x + 2, 400 }, { x + 150, 400 }, { x + 300, 400 } });
        QVERIFY(waitUntil(
            [&] { return inked(session->grabScreen().pixel(strokeXs.last() + 150, 400)); }));
        QTemporaryDir folder;
        for (int i = 0; i < 3; ++i) {
            const QString path = folder.filePath(QStringLiteral("saved-%1.png").arg(i));
            QVERIFY(tavrin->saveAs(path));
            QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0 && tavrin->toolWindow(); }));
            const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(saved.size(), session->screenSize());
            for (const int x : strokeXs)
                QVERIFY(inked(saved.pixel(x + 150, 400)));
            QCOMPARE(differingPixels(saved, desktop, QRect(0, 0, saved.width(), 380)), 0);
            // Down to the panel, which was on the screen when it froze.
            QCOMPARE(
                differingPixels(saved, desktop, QRect(0, 420, saved.width(), saved.height() - 460)),
                0);
        }
        tavrin->clickToolControl("按钮1");
        switchOff();
    }

    void regionScreenshotsShowNeitherToolWindowNorMenu()
    {
        // From the tool window in drawing mode: the frozen picture, without the tool window.
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        tavrin->clickToolControl("透明标签1");
        QVERIFY(waitForOverlay());
        tavrin->drag({ { 2, 2 }, { 50, 50 }, { 500, 300 } });
        session->xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return !overlay(); }));
        QCOMPARE(clipboardPicture(), desktop.copy(2, 2, 498, 298));
        switchOff();
        // From the tray menu with drawing mode off: the live desktop, once the menu is gone.
        tavrin->chooseTrayMenuItem(2);
        QVERIFY(waitForOverlay());
        const QPoint icon = tavrin->trayIcon().center();
        const QRect nearTheTray(icon.x() - 400, icon.y() - 300, 380, 260);
        tavrin->drag({ nearTheTray.topLeft(), nearTheTray.topLeft() + QPoint(20, 20),
            nearTheTray.bottomRight() + QPoint(1, 1) });
        session->xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return !overlay(); }));
        QCOMPARE(clipboardPicture(), desktop.copy(nearTheTray));
    }

    // A full-screen show on the second monitor, the keyboard with a window on the first (the
    // presenter's notes): drawn live over both, input let through, the ink on both monitors,
    // the tool window and the strip stay on the screen while a click turns the show's page and
    // while the keyboard goes back to the notes.
    void aShowOnTheOtherMonitorStaysBelowTheInk()
    {
        if (strokeColumns().size() < 2)
            QSKIP("this desktop has one monitor");
        const QRect second(1280, 0, 1280, 800);
        const QList<QColor> pages { QColor(40, 90, 160), QColor(160, 90, 40) };
        QProcess show, notes;
        QVERIFY(session->showSlideShow(show, pages, second));
        const auto onPage = [&](int page) {
            return session->grabScreen().pixel(2300, 650) == pages.at(page).rgb();
        };
        QVERIFY(waitUntil([&] { return onPage(0); }));
        const auto notesWindow = session->showOtherWindow(notes, "notes", { 500, 450, 400, 250 });
        QVERIFY(notesWindow);
        QVERIFY(onPage(0));

        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        const QImage tools = settledToolWindow(*session, *tavrin);
        QVERIFY(!tools.isNull());
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        const QImage liveStrip = stripLook(*session, *tavrin);
        for (const int x : strokeColumns())
            tavrin->drag({ { x - 100, 300 }, { x - 98, 300 }, { x, 300 }, { x + 100, 300 } });
        const auto inkShown = [&] {
            const QImage screen = session->grabScreen();
            return inked(screen.pixel(400, 300)) && inked(screen.pixel(1700, 300));
        };
        QVERIFY(waitUntil(inkShown));
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "m", liveStrip, true));
        QVERIFY(waitUntil([&] { return session->activeWindow() == notesWindow->id; }));

        const auto allShown = [&] {
            const auto window = tavrin->toolWindow();
            return inkShown() && window && session->grabScreen().copy(window->geometry) == tools
                && !stripLook(*session, *tavrin).isNull();
        };
        session->xdotool({ "mousemove", "2300", "650", "click", "1" });
        QVERIFY(waitUntil([&] { return onPage(1); }));
        QVERIFY(!waitUntil([&] { return !allShown(); }, 1000));
        session->xdotool({ "mousemove", "700", "600", "click", "1" });
        QVERIFY(waitUntil([&] { return session->activeWindow() == notesWindow->id; }));
        QVERIFY(!waitUntil([&] { return !allShown() || !onPage(1); }, 1000));

        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        for (QProcess *viewer : { &show, &notes }) {
            viewer->terminate();
            QVERIFY(viewer->waitForFinished(10000));
        }
    }

private:
    QList<int> strokeColumns() const
    {
        // One stroke on each monitor.
        QList<int> columns { 400 };
        if (session->screenSize().width() > 2000)
            columns << 1700;
        return columns;
    }

    void switchOff()
    {
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(false));
        const QRect abovePanel(
            0, 0, session->screenSize().width(), session->screenSize().height() - 40);
        QVERIFY(waitUntil(
            [&] { return differingPixels(session->grabScreen(), desktop, abovePanel) == 0; }));
    }

    // The screen shows the desktop as it was, but for the tool window, the first-use hint and
    // the panel.
    bool frozenDesktopShown() const
    {
        const QImage screen = session->grabScreen();
        const QSize size = screen.size();
        // Shadows of a compositing manager reach a little beyond the tool window and the strip;
        // the pen marker may wait beside the strip.
        const auto strip = tavrin->toolStrip();
        const int toolsEnd = std::max(340, strip ? strip->frame.right() + 40 : 0);
        const QRect rightOfTool(toolsEnd, 0, size.width() - toolsEnd, size.height() - 200);
        const QRect belowTool(0, 180, 340, size.height() - 220);
        const QRect besideHint(
            size.width() / 2 + 400, size.height() - 200, size.width() / 2 - 400, 160);
        return differingPixels(screen, desktop, rightOfTool) == 0
            && differingPixels(screen, desktop, belowTool) == 0
            && differingPixels(screen, desktop, besideHint) == 0;
    }

    std::optional<X11Session::Window> overlay() const
    {
        return session->findWindow(
            [](const X11Session::Window &w) { return w.name == QStringLiteral("屏幕截图"); });
    }

    bool waitForOverlay()
    {
        return waitUntil([&] { return overlay().has_value(); });
    }

    QImage clipboardPicture() const
    {
        QByteArray png;
        session->run("xclip", { "-selection", "clipboard", "-t", "image/png", "-o" }, &png);
        return QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<X11Session> session;
    std::unique_ptr<TavrinProcess> tavrin;
    QImage desktop;
};

QTEST_MAIN(DesktopsTest)
#include "test_desktops.moc"
