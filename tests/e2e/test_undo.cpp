// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"

#include <QtTest>

namespace {

// A horizontal stroke across the middle of the screen at this height.
QList<QPoint> strokeAt(int y)
{
    return { { 400, y }, { 402, y }, { 500, y }, { 650, y }, { 800, y } };
}

// Where a stroke ends the pen marker waits beside the pointer: compared areas stop short of it.
constexpr int beforeTheMarker = 790;

bool inkAt(const QImage &screen, int y)
{
    return qGray(screen.pixel(600, y)) < 40;
}

} // namespace

// Undo and redo of drawing steps, judged on the screen's pixels and on saved files.
class UndoTest : public DrawingModeFixture
{
    Q_OBJECT
private slots:
    void threeStrokesTwoUndoneOneRedone()
    {
        for (const int y : { 300, 400, 500 }) {
            tavrin->drag(strokeAt(y));
            QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), y); }));
        }
        session->xdotool({ "key", "ctrl+z" });
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return inkAt(screen, 300) && !inkAt(screen, 400) && !inkAt(screen, 500);
        }));
        // What the undone strokes covered is the frozen desktop again, to the pixel.
        const QImage pattern = desktopPattern(session->screenSize());
        QCOMPARE(differingPixels(
                     session->grabScreen(), pattern, QRect(380, 380, beforeTheMarker - 380, 140)),
            0);
        session->xdotool({ "key", "ctrl+y" });
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return inkAt(screen, 300) && inkAt(screen, 400) && !inkAt(screen, 500);
        }));
        session->xdotool({ "key", "ctrl+shift+z" });
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 500); }));
    }

    void aClearIsUndone()
    {
        tavrin->drag(strokeAt(400));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 400); }));
        tavrin->clickToolControl("按钮1");
        QVERIFY(waitUntil([&] { return !inkAt(session->grabScreen(), 400); }));
        // The keys work in the tool window too, which the click gave the keyboard.
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 400); }));
    }

    void theSwitchOffWipeIsUndoneOverTheNewPicture()
    {
        tavrin->drag(strokeAt(400));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 400); }));
        tavrin->clickToolControl("按钮2");
        QVERIFY(tavrin->waitForDrawingMode(false));
        const QImage newDesktop = desktopPattern(session->screenSize(), 2);
        session->setDesktop(newDesktop);
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), newDesktop,
                       QRect(380, 380, beforeTheMarker - 380, 40))
                == 0;
        }));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 400); }));
        QCOMPARE(differingPixels(
                     session->grabScreen(), newDesktop, QRect(380, 300, beforeTheMarker - 380, 60)),
            0);
    }

    void aSaveAfterAnUndoHoldsWhatTheScreenShows()
    {
        tavrin->drag(strokeAt(300));
        tavrin->drag(strokeAt(500));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 500); }));
        session->xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return !inkAt(session->grabScreen(), 500); }));
        const QImage shown = session->grabScreen();
        QTemporaryDir folder;
        const QString path = folder.filePath("after-undo.png");
        QVERIFY(tavrin->saveAs(path));
        QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0 && tavrin->toolWindow(); }));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        // Everywhere but the tool window's corner, the marker and the panel's row.
        QCOMPARE(differingPixels(saved, shown, QRect(300, 200, beforeTheMarker - 300, 500)), 0);
        QVERIFY(inkAt(saved, 300));
        QVERIFY(!inkAt(saved, 500));
    }

    void theMenuOnTheFrozenScreenUndoes()
    {
        tavrin->drag(strokeAt(400));
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 400); }));
        session->xdotool({ "mousemove", "700", "250", "click", "3" });
        const auto menu = [&] { return tavrin->popupAt(QPoint(705, 255)); };
        QVERIFY(waitUntil([&] { return menu().has_value(); }));
        // Its first entry is 撤销.
        const QRect area = menu()->geometry;
        const QString x = QString::number(area.center().x());
        const QString y = QString::number(area.top() + 14);
        session->xdotool({ "mousemove", x, y, "sleep", "0.1", "click", "1" });
        QVERIFY(waitUntil([&] { return !inkAt(session->grabScreen(), 400); }));
        QVERIFY(!menu().has_value());
        QVERIFY(tavrin->drawingWindow().has_value());
    }

    void onAScaledScreenStrokesAreSharpAndSavedAtFullResolution()
    {
        // A screen of 2560 by 1600 pixels that the program sees as 1280 by 800 at a scale of 2.
        X11Session::Options options;
        options.screen = QSize(2560, 1600);
        options.scaleFactor = 2;
        X11Session scaled(options);
        QVERIFY2(scaled.isReady(), qPrintable(scaled.error()));
        const QImage pattern = desktopPattern(scaled.screenSize());
        scaled.setDesktop(pattern);
        TavrinProcess program(scaled);
        QVERIFY(program.trayIcon().isValid());
        program.clickTray(1);
        QVERIFY(program.waitForDrawingMode(true));
        // The frozen picture is 1:1 with the screen's pixels.
        QVERIFY(waitUntil([&] {
            return differingPixels(scaled.grabScreen(), pattern, QRect(800, 400, 1600, 700)) == 0;
        }));
        const auto inkAtScaled
            = [&](int y) { return qGray(scaled.grabScreen().pixel(1400, y)) < 40; };
        for (const int y : { 700, 900 }) {
            program.drag({ { 1000, y }, { 1004, y }, { 1400, y }, { 1800, y } });
            QVERIFY(waitUntil([&] { return inkAtScaled(y); }));
        }
        scaled.xdotool({ "key", "ctrl+z" });
        QVERIFY(waitUntil([&] { return !inkAtScaled(900); }));
        scaled.xdotool({ "key", "ctrl+y" });
        QVERIFY(waitUntil([&] { return inkAtScaled(900); }));
        // Drawn at the screen's resolution: a pen of 5 is 10 pixels across, with soft edges one
        // pixel wide, not two.
        const QImage screen = scaled.grabScreen();
        int dark = 0, partial = 0;
        for (int y = 680; y < 720; ++y) {
            const int grey = qGray(screen.pixel(1400, y));
            dark += grey < 40;
            partial += grey >= 40 && qAbs(grey - qGray(pattern.pixel(1400, y))) > 20;
        }
        QVERIFY2(dark >= 8 && dark <= 12 && partial <= 2,
            qPrintable(QStringLiteral("%1 dark, %2 partial").arg(dark).arg(partial)));
        QTemporaryDir folder;
        const QString path = folder.filePath("scaled.png");
        // Ctrl+S: the tool window's controls are twice as large here.
        scaled.xdotool({ "key", "ctrl+s" });
        QVERIFY(program.waitForDialogWithKeys(QStringLiteral("保存的文件名")));
        scaled.xdotool({ "type", "--delay", "5", path });
        scaled.xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0 && program.toolWindow(); }));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), QSize(2560, 1600));
        QCOMPARE(differingPixels(saved, screen, QRect(800, 600, 1000, 400)), 0);
    }

    // At 1.5 a screen of 1600 by 1000 is 1066.7 by 666.7 logical pixels, which the toolkit
    // rounds: the freeze and the save are still the screen's own pixels, none resampled.
    void onAFractionalScaleTheFreezeAndTheSaveAreTheScreensPixels()
    {
        X11Session::Options options;
        options.screen = QSize(1600, 1000);
        options.scaleFactor = 1.5;
        X11Session scaled(options);
        QVERIFY2(scaled.isReady(), qPrintable(scaled.error()));
        const QImage pattern = desktopPattern(scaled.screenSize());
        scaled.setDesktop(pattern);
        TavrinProcess program(scaled);
        QVERIFY(program.trayIcon().isValid());
        program.clickTray(1);
        QVERIFY(program.waitForDrawingMode(true));
        // Up to the last row and column, away from the tool window, the hint and the tray.
        const QRect middle(500, 300, 1000, 500), lastRows(100, 960, 1300, 40),
            lastColumns(1540, 200, 60, 700);
        QVERIFY(waitUntil([&] {
            const QImage screen = scaled.grabScreen();
            return differingPixels(screen, pattern, middle) == 0
                && differingPixels(screen, pattern, lastRows) == 0
                && differingPixels(screen, pattern, lastColumns) == 0;
        }));
        program.drag({ { 600, 500 }, { 604, 500 }, { 900, 500 }, { 1200, 500 } });
        QVERIFY(waitUntil([&] { return qGray(scaled.grabScreen().pixel(900, 500)) < 40; }));
        QTemporaryDir folder;
        const QString path = folder.filePath("fractional.png");
        scaled.xdotool({ "key", "ctrl+s" });
        QVERIFY(program.waitForDialogWithKeys(QStringLiteral("保存的文件名")));
        scaled.xdotool({ "type", "--delay", "5", path });
        scaled.xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0 && program.toolWindow(); }));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), QSize(1600, 1000));
        // All but the stroke and the tray, whose picture is frozen with the desktop.
        QCOMPARE(differingPixels(saved, pattern, QRect(0, 0, 1600, 450)), 0);
        QCOMPARE(differingPixels(saved, pattern, QRect(0, 550, 1540, 450)), 0);
    }
};

QTEST_MAIN(UndoTest)
#include "test_undo.moc"
