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
// its menu (TAVRIN_E2E_DESKTOP: xfce, mate, lxqt), with its own window manager: the menu's items,
// no task-bar entry, the picture and a save in place, the keys after a save, the keyboard back
// after switching off. One desktop and one program for the class; the last test quits.
class PanelDesktopsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        session = std::make_unique<X11Session>(X11Session::optionsFromEnvironment());
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        QVERIFY(session->hostsStatusNotifiers());
        desktop = desktopPattern(session->screenSize());
        session->setDesktop(desktop);
        const QImage before = session->grabScreen();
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
        int differing = 0;
        const bool clear = waitUntil([&] {
            return (differing = differingPixels(session->grabScreen(), desktop, menuZone)) == 0;
        });
        QVERIFY2(clear, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
        for (const auto &window :
            { tavrin->drawingWindow(), tavrin->toolWindow(), tavrin->toolStrip() }) {
            QVERIFY(window.has_value());
            QVERIFY2(session->windowStates(window->id).contains("SKIP_TASKBAR"),
                qPrintable(window->name));
        }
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

    void theMenusLastItemQuits()
    {
        QVERIFY(tavrin->choosePanelMenuItem(3));
        QCOMPARE(tavrin->waitForExit(), 0);
    }

private:
    // The part of the area on the screen outside the panel that holds the tray icon.
    QRect besideThePanel(const QRect &area) const
    {
        QRect inside = area & QRect(QPoint(0, 0), session->screenSize());
        for (const auto &window : session->windows()) {
            if (window.type != "DOCK" || !window.geometry.contains(tavrin->trayIcon().center()))
                continue;
            if (window.geometry.top() == 0)
                inside.setTop(window.geometry.bottom() + 1);
            else
                inside.setBottom(window.geometry.top() - 1);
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
