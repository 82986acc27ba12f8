// SPDX-License-Identifier: GPL-3.0-or-later
#include "TavrinProcess.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

bool inked(QRgb pixel)
{
    return qGray(pixel) < 60;
}

const QSize oneMonitor(1280, 720);
const QSize withProjector(2560, 720);

} // namespace

// Monitors that come and go while the program runs (a projector plugged in and out through
// RandR, with drawing mode off and on), and a main monitor that is not the first: the drawing
// window covers the desktop as it is, the picture is the desktop 1:1, nothing drawn is lost.
// The tests run in order on one desktop and one program.
class ScreenChangesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        X11Session::Options options;
        options.screen = oneMonitor;
        options.largestScreen = withProjector;
        session = std::make_unique<X11Session>(options);
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        session->setDesktop(desktopPattern(oneMonitor));
        tavrin = std::make_unique<TavrinProcess>(*session);
        QVERIFY(tavrin->trayIcon().isValid());
        QVERIFY(folder.isValid());
    }

    void cleanupTestCase()
    {
        if (tavrin)
            QCOMPARE(tavrin->stop(), 0);
        tavrin.reset();
        session.reset();
    }

    void aProjectorPluggedInWhileOffIsCoveredAtTheNextSwitchOn()
    {
        QVERIFY(toggle(true));
        QVERIFY(toggle(false));
        QVERIFY(session->setScreenSize(withProjector));
        const QImage desktop = desktopPattern(withProjector, 1);
        session->setDesktop(desktop);
        QVERIFY(toggle(true));
        QVERIFY(waitUntil([&] { return covers(withProjector); }));
        // The projector's half shows its own part of the desktop, unsqueezed.
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return differingPixels(screen, desktop, QRect(1400, 100, 1100, 500)) == 0
                && differingPixels(screen, desktop, QRect(300, 200, 800, 400)) == 0;
        }));
        tavrin->drag({ { 1600, 400 }, { 1602, 400 }, { 1900, 400 }, { 2200, 400 } });
        QVERIFY(waitUntil([&] { return inked(session->grabScreen().pixel(1900, 400)); }));
        const QString path = folder.filePath("projector.png");
        QVERIFY(tavrin->saveAs(path));
        QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0; }));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), withProjector);
        QVERIFY(inked(saved.pixel(1900, 400)));
        QCOMPARE(differingPixels(saved, desktop, QRect(1400, 100, 1100, 250)), 0);
    }

    void unpluggedWhileOnTheWindowFollowsAndTheDrawingStays()
    {
        QVERIFY(tavrin->waitForDrawingMode(true));
        tavrin->drag({ { 300, 500 }, { 302, 500 }, { 600, 500 }, { 900, 500 } });
        QVERIFY(waitUntil([&] { return inked(session->grabScreen().pixel(600, 500)); }));
        QVERIFY(session->setScreenSize(oneMonitor));
        QVERIFY(waitUntil([&] { return covers(oneMonitor); }));
        QVERIFY(inked(session->grabScreen().pixel(600, 500)));
        // The projector again: what was drawn on it is there still.
        QVERIFY(session->setScreenSize(withProjector));
        QVERIFY(waitUntil([&] { return covers(withProjector); }));
        QVERIFY(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return inked(screen.pixel(1900, 400)) && inked(screen.pixel(600, 500));
        }));
    }

    void unpluggedWhileOffTheNextFreezeIsOneToOne()
    {
        QVERIFY(toggle(false));
        QVERIFY(session->setScreenSize(oneMonitor));
        const QImage desktop = desktopPattern(oneMonitor, 2);
        session->setDesktop(desktop);
        QVERIFY(toggle(true));
        QVERIFY(waitUntil([&] { return covers(oneMonitor); }));
        // Above the stroke left at y 500: the desktop, not stretched.
        QVERIFY(waitUntil([&] {
            return differingPixels(session->grabScreen(), desktop, QRect(300, 200, 900, 250)) == 0;
        }));
        QVERIFY(toggle(false));
    }

    // The main monitor on the right: the tool window opens in its top-left corner.
    void theToolWindowOpensOnTheMainMonitor()
    {
        QVERIFY(session->setScreenSize(withProjector));
        QVERIFY(session->setMonitors({ QRect(1280, 0, 1280, 720), QRect(0, 0, 1280, 720) }));
        session->setDesktop(desktopPattern(withProjector, 1));
        QVERIFY(toggle(true));
        QVERIFY(waitUntil([&] { return covers(withProjector); }));
        QVERIFY(waitUntil([&] {
            const auto tools = tavrin->toolWindow();
            return tools && qAbs(tools->frame.x() - 1290) <= 1 && qAbs(tools->frame.y() - 10) <= 1;
        }));
        QVERIFY(toggle(false));
    }

private:
    // A second start switches drawing mode, wherever the tray icon went when the screen changed.
    bool toggle(bool on)
    {
        QProcess second;
        second.setProcessEnvironment(session->environment());
        second.start(TAVRIN_BINARY, {});
        return second.waitForFinished(10000) && second.exitCode() == 0
            && tavrin->waitForDrawingMode(on);
    }

    bool covers(QSize desktop) const
    {
        const auto drawing = tavrin->drawingWindow();
        return drawing && drawing->geometry.topLeft() == QPoint(0, 0)
            && drawing->geometry.width() == desktop.width()
            && drawing->geometry.height() >= desktop.height();
    }

    std::unique_ptr<X11Session> session;
    std::unique_ptr<TavrinProcess> tavrin;
    QTemporaryDir folder;
};

QTEST_MAIN(ScreenChangesTest)
#include "test_screen_changes.moc"
