// SPDX-License-Identifier: GPL-3.0-or-later
#include "TavrinProcess.h"

#include <QDBusConnection>
#include <QtTest>
#include <csignal>

namespace {

// The desktop's notification service, as far as a program's Notify call goes: each call's
// application name and its summary with its body.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Entries stand in order of arrival, one per call, so the size is the number of notifications
    // so far and the first entry is the earliest.
    QList<QStringList> received;

public slots:
    // QtDBus offers the slot by its name and argument types, so all eight parameters must keep
    // their type and order, even the ones without a name that go unused here.
    uint Notify(const QString &application, uint, const QString &, const QString &summary,
        const QString &body, const QStringList &, const QVariantMap &, int)
    {
        // Summary and body become one string, so a check on value(1) finds a phrase in whichever
        // of the two holds it.
        received.append({ application, summary + '\n' + body });
        // The id handed back is the size after the append: 1 for the first call, 2 for the next.
        // The notification protocol does not allow an id of 0.
        return uint(received.size());
    }
};

} // namespace

// Start-up into the tray, the tray menu, and every way the program ends.
class TrayTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the test functions and skips them if a check here fails, so they
    // can use the session without testing it again.
    void initTestCase()
    {
        session = std::make_unique<X11Session>();
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        session->setDesktop(desktopPattern(session->screenSize()));
    }

    void cleanupTestCase() { session.reset(); }

    void startsIntoTheTrayOnly()
    {
        TavrinProcess tavrin(*session);
        QVERIFY(tavrin.trayIcon().isValid());
        QVERIFY(!tavrin.drawingWindow());
        QVERIFY(!tavrin.toolWindow());
        // Apart from the tray panel the screen shows the desktop untouched.
        const QImage screen = session->grabScreen();
        // The bottom 30 rows, where the tray panel sits, are left out: on a screen 800 high, rows
        // 0 to 769 are compared.
        const QRect abovePanel(0, 0, screen.width(), screen.height() - 30);
        QCOMPARE(differingPixels(screen, desktopPattern(screen.size()), abovePanel), 0);
        // The icon is the program's own picture, not a blank square.
        const QImage icon = screen.copy(tavrin.trayIcon());
        // The pixel near the corner is compared with the centre and with a point low on the left;
        // one difference is enough. For a 24 by 24 icon these are (12, 12) and (8, 21). A square
        // of a single colour fails both.
        QVERIFY(icon.pixelColor(icon.width() / 2, icon.height() / 2) != icon.pixelColor(1, 1)
            || icon.pixelColor(icon.width() / 3, icon.height() - 3) != icon.pixelColor(1, 1));
    }

    void tooltipAppearsOverTheIcon()
    {
        TavrinProcess tavrin(*session);
        const QPoint centre = tavrin.trayIcon().center();
        // Two moves, so that the pointer travels over the icon even if it already stood at the
        // centre.
        session->xdotool(
            { "mousemove", QString::number(centre.x() - 3), QString::number(centre.y()),
                "mousemove", QString::number(centre.x()), QString::number(centre.y()) });
        // The tooltip is known by its shape and place: an unmanaged window of the program, under
        // 40 high and over 20 wide, near the icon. The distance is horizontal plus vertical: a tip
        // centred 60 to the left and 30 above counts as 90, within the 200.
        const auto tip = [&] {
            return session->findWindow([&](const X11Session::Window &w) {
                return w.className.compare("tavrin", Qt::CaseInsensitive) == 0 && w.overrideRedirect
                    && w.geometry.height() < 40 && w.geometry.width() > 20
                    && (w.geometry.center() - centre).manhattanLength() < 200;
            });
        };
        QVERIFY(waitUntil([&] { return tip().has_value(); }));
        // The session outlives this test, so the pointer is taken off the icon for the ones that
        // follow.
        session->xdotool({ "mousemove", "400", "300" });
    }

    void menuItemsInOrder()
    {
        // The first item, "显示窗体", switches drawing mode on.
        TavrinProcess tavrin(*session);
        tavrin.chooseTrayMenuItem(1);
        QVERIFY(tavrin.waitForDrawingMode(true));
        // The last item, past the separator, is "退出".
        tavrin.chooseTrayMenuItem(3);
        QCOMPARE(tavrin.waitForExit(), 0);
    }

    void exitRemovesTheIconAndEndsWithStatusZero()
    {
        TavrinProcess tavrin(*session);
        // The icon has to be seen first; otherwise its absence at the end would prove nothing.
        QVERIFY(tavrin.trayIcon().isValid());
        tavrin.chooseTrayMenuItem(3);
        QCOMPARE(tavrin.waitForExit(), 0);
        QVERIFY(!session->trayIcon("tavrin", 1000));
    }

    void exitInDrawingModeEndsAtOnceWithoutAQuestion()
    {
        TavrinProcess tavrin(*session);
        tavrin.clickTray(1);
        QVERIFY(tavrin.waitForDrawingMode(true));
        // Leaves a stroke that has not been saved, so that there is something a question could be
        // about.
        tavrin.drag({ { 300, 300 }, { 340, 320 }, { 400, 330 } });
        tavrin.chooseTrayMenuItem(3);
        QCOMPARE(tavrin.waitForExit(), 0);
        QVERIFY(!tavrin.drawingWindow());
    }

    void exitWhileTheSaveDialogIsOpen()
    {
        TavrinProcess tavrin(*session);
        tavrin.clickTray(1);
        QVERIFY(tavrin.waitForDrawingMode(true));
        tavrin.clickToolControl("按钮3");
        // The dialog must be on the screen before the menu is used, or the exit could come first
        // and the case would not be tested.
        QVERIFY(waitUntil([&] {
            return session
                ->findWindow([](const X11Session::Window &w) { return w.name == "保存的文件名"; })
                .has_value();
        }));
        tavrin.chooseTrayMenuItem(3);
        QCOMPARE(tavrin.waitForExit(), 0);
    }

    void terminationSignalsEndCleanly_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void terminationSignalsEndCleanly()
    {
        QFETCH(int, signalNumber);
        TavrinProcess tavrin(*session);
        // Waiting for the icon puts the signal after start-up. A signal that arrives before a
        // program has set up its handling simply kills it.
        QVERIFY(tavrin.trayIcon().isValid());
        tavrin.signal(signalNumber);
        QCOMPARE(tavrin.waitForExit(), 0);
        QVERIFY(!session->trayIcon("tavrin", 1000));
    }

    // Whatever is under way when the program is asked to end, it ends cleanly.
    void endsCleanlyWhateverIsUnderWay_data()
    {
        QTest::addColumn<QString>("underWay"); // a tool's key, or what is open
        QTest::addColumn<QString>("way"); // 退出, SIGTERM or SIGINT
        // Nine tools with one way of ending, then three open things with three ways each: 9 + 3 *
        // 3 = 18 rows, each with a process of its own.
        for (const char *key : { "p", "l", "a", "r", "e", "t", "h", "x", "n" })
            QTest::addRow("tool %s, SIGTERM", key) << QString(key) << "SIGTERM";
        for (const char *way : { "退出", "SIGTERM", "SIGINT" }) {
            QTest::addRow("text box with text, %s", way) << "text box" << QString::fromUtf8(way);
            QTest::addRow("save dialog, %s", way) << "save dialog" << QString::fromUtf8(way);
            QTest::addRow("colour dialog, %s", way) << "colour dialog" << QString::fromUtf8(way);
        }
    }

    void endsCleanlyWhateverIsUnderWay()
    {
        QFETCH(QString, underWay);
        QFETCH(QString, way);
        TavrinProcess tavrin(*session);
        tavrin.clickTray(1);
        QVERIFY(tavrin.waitForDrawingMode(true));
        // The names must match the data rows exactly: whatever is not one of the three falls
        // through to the last branch and is sent as a key.
        if (underWay == "text box") {
            session->xdotool({ "key", "t" });
            tavrin.drag({ { 500, 400 } });
            // No Return or click follows, so the text is still being edited when the program is
            // asked to end.
            session->xdotool({ "type", "--delay", "20", "unfinished" });
            QVERIFY(waitUntil([&] {
                // More than 30 of the 80 * 30 = 2400 pixels must differ from the desktop, which
                // shows that typing has reached the screen before the end is asked for.
                return differingPixels(session->grabScreen(), desktopPattern(session->screenSize()),
                           QRect(500, 395, 80, 30))
                    > 30;
            }));
        } else if (underWay == "save dialog") {
            tavrin.clickToolControl("按钮3");
            QVERIFY(waitUntil([&] { return tavrin.dialog("保存的文件名").has_value(); }));
        } else if (underWay == "colour dialog") {
            QVERIFY(tavrin.openColourDialog());
        } else {
            session->xdotool({ "key", underWay });
            tavrin.drag({ { 400, 300 }, { 460, 340 }, { 520, 360 } });
        }
        if (way == "退出") {
            tavrin.chooseTrayMenuItem(3);
            QCOMPARE(tavrin.waitForExit(), 0);
        } else {
            QCOMPARE(tavrin.stop(way == "SIGINT" ? SIGINT : SIGTERM), 0);
        }
    }

    // The toolkit reports the second of two quick clicks as a double click; each is a click.
    void quickClicksEachSwitch()
    {
        // The program's trace says each time it switches on.
        TavrinProcess tavrin(*session, true, QStringLiteral(TAVRIN_BINARY), { "TAVRIN_TRACE=1" });
        const auto switchOns = [&] { return tavrin.errorOutput().count("tavrin-trace handler"); };
        const QPoint centre = tavrin.trayIcon().center();
        // Three clicks 0.15 s apart, close enough to count as double clicks. If the second were
        // swallowed, the third would switch off and the trace would show one switch-on instead of
        // two.
        session->xdotool({ "mousemove", QString::number(centre.x()), QString::number(centre.y()),
            "click", "1", "sleep", "0.15", "click", "1", "sleep", "0.15", "click", "1" });
        // On, off and on again.
        QVERIFY(waitUntil([&] { return switchOns() == 2; }));
        QVERIFY(tavrin.waitForDrawingMode(true));
    }

    void withoutATraySaysSoAndEmbedsWhenOneStarts()
    {
        // The session is shared, so the startTray() below also gives the later tests their tray
        // back.
        session->stopTray();
        TavrinProcess tavrin(*session, false);
        // The message shows that the program has already looked for a tray in vain. A tray started
        // earlier might be found at start-up, and late embedding would go untested.
        QVERIFY(waitUntil([&] { return tavrin.errorOutput().contains("no notification area"); }));
        QVERIFY(tavrin.isRunning());
        QVERIFY(session->startTray());
        QVERIFY(session->trayIcon("tavrin").has_value());
    }

    // A user who started the program from a menu on a desktop without a tray hears of it once,
    // from the desktop's notifications, and can switch by starting it again.
    void withoutATrayANotificationSaysHowToSwitch()
    {
        X11Session::Options options;
        options.tray = false;
        options.sessionBus = true;
        X11Session trayless(options);
        QVERIFY2(trayless.isReady(), qPrintable(trayless.error()));
        // The test joins the private bus of this session under a connection name of its own, apart
        // from any default session bus.
        QDBusConnection bus = QDBusConnection::connectToBus(trayless.busAddress(), "notices");
        QVERIFY(bus.isConnected());
        NotificationService notifications;
        QVERIFY(bus.registerObject(
            "/org/freedesktop/Notifications", &notifications, QDBusConnection::ExportAllSlots));
        // The name is claimed after the object is registered and before the program starts, so a
        // call made as soon as the name exists finds the slot.
        QVERIFY(bus.registerService("org.freedesktop.Notifications"));

        TavrinProcess tavrin(trayless, false);
        QVERIFY(waitUntil([&] { return notifications.received.size() == 1; }));
        const QStringList notice = notifications.received.first();
        QCOMPARE(notice.value(0), QStringLiteral("Tavrin"));
        QVERIFY2(notice.value(1).contains("再次运行 tavrin") && notice.value(1).contains("Esc"),
            qPrintable(notice.value(1)));
        QProcess second;
        second.setProcessEnvironment(trayless.environment());
        second.start(TAVRIN_BINARY, {});
        QVERIFY(second.waitForFinished(10000));
        QVERIFY(tavrin.waitForDrawingMode(true));
        // Still one: switching by a second start does not repeat the notice.
        QCOMPARE(notifications.received.size(), 1);
        QCOMPARE(tavrin.stop(), 0);
        // Qt keeps a named connection until it is removed by that name.
        QDBusConnection::disconnectFromBus("notices");
    }

    void secondStartTogglesTheRunningOneAndEnds()
    {
        TavrinProcess first(*session);
        QVERIFY(first.trayIcon().isValid());
        // The first extra start must switch on and the next one off. Waiting for the mode inside
        // the loop keeps the two from running into each other.
        for (const bool on : { true, false }) {
            QProcess second;
            second.setProcessEnvironment(session->environment());
            second.start(TAVRIN_BINARY, {});
            QVERIFY(second.waitForFinished(10000));
            QCOMPARE(second.exitCode(), 0);
            QVERIFY(first.waitForDrawingMode(on));
        }
        const auto icons = session->windows();
        // Counts what looks like a tray icon: a window of the program narrower than 64, not an
        // unmanaged popup and not at the screen's origin. One means that the extra starts left no
        // icon behind.
        QCOMPARE(std::count_if(icons.cbegin(), icons.cend(),
                     [](const X11Session::Window &w) {
                         return w.className.compare("tavrin", Qt::CaseInsensitive) == 0
                             && w.geometry.width() < 64 && !w.overrideRedirect
                             && w.geometry.topLeft() != QPoint(0, 0);
                     }),
            1);
    }

    void theChannelIsOpenToTheUserOnly()
    {
        TavrinProcess tavrin(*session);
        const QString runtime = session->environment().value("XDG_RUNTIME_DIR");
        const QFileInfo socket(runtime + "/tavrin.socket");
        // The static exists() asks the file system each time, whereas a QFileInfo object may
        // answer from its cache.
        QVERIFY(waitUntil([&] { return QFileInfo::exists(socket.filePath()); }));
        const auto othersMay = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // Masking keeps just the group's and others' bits, and none may be left: 0700 passes,
        // while 0750 would leave the group's read and execute bits.
        QCOMPARE(QFileInfo(runtime).permissions() & othersMay, QFile::Permissions());
        QCOMPARE(QFile::permissions(socket.filePath()) & othersMay, QFile::Permissions());
    }

    void aStartAfterACrashComesUp()
    {
        {
            // The inner block destroys this object before the next start. SIGKILL cannot be
            // handled, so the program gets no chance to tidy up after itself.
            TavrinProcess crashed(*session);
            QVERIFY(crashed.trayIcon().isValid());
            crashed.signal(SIGKILL);
            crashed.waitForExit();
        }
        TavrinProcess next(*session);
        QVERIFY(next.trayIcon().isValid());
        QVERIFY(next.isRunning());
        next.clickTray(1);
        QVERIFY(next.waitForDrawingMode(true));
    }

    void startsTogetherLeaveOneInstance_data()
    {
        QTest::addColumn<int>("starts");
        QTest::newRow("two at once") << 2;
        QTest::newRow("a burst of 20") << 20;
    }

    void startsTogetherLeaveOneInstance()
    {
        QFETCH(int, starts);
        // QProcess can be neither copied nor moved, hence the pointers.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < starts; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->setProcessEnvironment(session->environment());
            // start() returns without waiting for the program to finish, so the starts overlap.
            processes.back()->start(TAVRIN_BINARY, {});
        }
        const auto running = [&] {
            return std::count_if(processes.cbegin(), processes.cend(),
                [](const auto &p) { return p->state() != QProcess::NotRunning; });
        };
        // A process that is still starting counts as running, so the count begins at the full
        // number and falls: with 20 starts, 19 must have ended.
        QVERIFY(waitUntil([&] { return running() == 1; }, 60000));
        for (const auto &process : processes) {
            if (process->state() == QProcess::NotRunning) {
                QCOMPARE(process->exitStatus(), QProcess::NormalExit);
                QCOMPARE(process->exitCode(), 0);
            }
        }
        QVERIFY(session->trayIcon("tavrin").has_value());
        // The one left is the instance: it ends cleanly, and the socket goes with it.
        for (const auto &process : processes)
            process->terminate();
        // terminate() sends SIGTERM and does nothing to a process that has already ended, so it
        // reaches just the one left.
        QVERIFY(waitUntil([&] { return running() == 0; }));
    }

    void unusableDisplaysEndWithOneLine_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("no DISPLAY") << ""
                                    << "DISPLAY is not set";
        QTest::newRow("nobody at :999") << ":999"
                                        << ":999";
    }

    void unusableDisplaysEndWithOneLine()
    {
        QFETCH(QString, display);
        QFETCH(QString, mentions);
        // With a runtime directory of its own the program cannot meet the socket of an instance
        // running in the shared session.
        QTemporaryDir runtime;
        // A runtime directory has to be 0700. Qt may warn about any other mode on standard error,
        // and expectRefusal allows a single line there.
        QFile::setPermissions(
            runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = session->environment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        // An empty string in the data row stands for a variable that is absent, not one that is
        // set to nothing.
        if (display.isEmpty())
            env.remove("DISPLAY");
        else
            env.insert("DISPLAY", display);
        expectRefusal(env, mentions);
    }

    void anEightBitScreenIsRefusedAtStart()
    {
        X11Session::Options options;
        options.depth = 8;
        options.windowManager = false;
        options.tray = false;
        X11Session eightBit(options);
        QVERIFY2(eightBit.isReady(), qPrintable(eightBit.error()));
        expectRefusal(eightBit.environment(), "8-bit");
    }

private:
    // A failed check returns from this helper alone, not from the test that called it, so callers
    // make it their last statement.
    static void expectRefusal(const QProcessEnvironment &env, const QString &mentions)
    {
        QProcess tavrin;
        tavrin.setProcessEnvironment(env);
        tavrin.start(TAVRIN_BINARY, {});
        QVERIFY(tavrin.waitForFinished(10000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(tavrin.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavrin.exitCode(), 1);
        const QString output = QString::fromUtf8(tavrin.readAllStandardError());
        // Counting line ends makes any extra warning fail the test: the message and one more line
        // would give 2.
        QCOMPARE(output.count('\n'), 1);
        QVERIFY2(output.startsWith("Tavrin: ") && output.contains(mentions), qPrintable(output));
    }

    // Made in initTestCase and shared by the tests; those that need another depth, a bus or no
    // tray at all make a local session instead.
    std::unique_ptr<X11Session> session;
};

QTEST_MAIN(TrayTest)
#include "test_tray.moc"
