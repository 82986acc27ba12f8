// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Session.h"
#include "platform/wayland/PortalScreenshot.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A request of the fake portal, which counts the program's closing of it.
class FakeRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    explicit FakeRequest(int *closed, QObject *parent) : QObject(parent), m_closed(closed) { }
public slots:
    void Close() { ++*m_closed; }

private:
    // Points at the portal's closed counter, shared by its requests. They are children of the
    // portal, so the counter is there for as long as a Close can arrive.
    int *m_closed;
};

// The desktop portal's Screenshot interface, answering each request as planned: after a delay,
// with as many answers as the plan has files (none: silence). The last plan holds for the rest.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    explicit FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) { }

    // Tests fill this by position, as in { { file }, 0, true }, so the order of the fields
    // matters.
    struct Plan
    {
        QStringList files;
        int delayMs = 0;
        // As KDE's portal: a refusal at once while the user's pictures folder is missing.
        bool needsPicturesFolder = false;
        // A refusal at once, whatever is there.
        bool refuse = false;
    };
    // Set before the requests, from the test's thread.
    QList<Plan> plans;
    // Both counters change on the portal's thread and start from zero at each plan(); the tests
    // read them through requests() and closedRequests().
    int requests = 0;
    int closed = 0;

public slots:
    // The last parameter is not part of the D-Bus signature: Qt fills it with the incoming call,
    // which gives the caller's bus name. The returned path only names the request; the outcome
    // follows in a Response signal on that path.
    QDBusObjectPath Screenshot(
        const QString &, const QVariantMap &options, const QDBusMessage &message)
    {
        // A caller ":1.42" with the token "t1" gets a path ending in "request/1_42/t1", which it
        // can work out, and listen on, before it makes the call.
        const QString sender = message.service().mid(1).replace('.', '_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value("handle_token").toString());
        ++requests;
        // Registered before the call returns, so that a Close sent to the path finds an object. It
        // stays registered after its answer, which lets a needless Close be counted as well.
        m_bus.registerObject(path, new FakeRequest(&closed, this), QDBusConnection::ExportAllSlots);
        // With two plans the first request takes one away, and the second and later ones share
        // what is left. An empty list gives a default Plan, which is silence.
        const Plan plan = plans.size() > 1 ? plans.takeFirst() : plans.value(0);
        // The folder is looked up afresh at each request, through the HOME of this same process,
        // so one made between two requests lets the second through.
        if (plan.refuse
            || (plan.needsPicturesFolder
                && !QFileInfo::exists(
                    QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)))) {
            // Sent from inside the call, so this signal leaves ahead of the method's own reply:
            // the caller meets the refusal before it is handed the path.
            QDBusMessage refusal = QDBusMessage::createTargetedSignal(
                message.service(), path, "org.freedesktop.portal.Request", "Response");
            refusal << 1u << QVariantMap();
            m_bus.send(refusal);
            return QDBusObjectPath(path);
        }
        int after = plan.delayMs;
        for (const QString &file : plan.files) {
            // The lambda copies what it needs because the call's message is gone when it runs.
            // Even a delay of 0 goes through the event loop of the portal's thread, so these
            // answers follow the method's reply.
            QTimer::singleShot(after, this, [this, path, file, caller = message.service()] {
                QDBusMessage response = QDBusMessage::createTargetedSignal(
                    caller, path, "org.freedesktop.portal.Request", "Response");
                response << 0u << QVariantMap { { "uri", QUrl::fromLocalFile(file).toString() } };
                m_bus.send(response);
            });
            // Two files with a delay of 0 are announced about 0 and 50 ms after the call, in the
            // order of the list.
            after += 50;
        }
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
};

void writePicture(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The format is named because some callers pass a path without a suffix, such as
    // "answer-other".
    QVERIFY(image.save(path, "PNG"));
}

// Starts the backend and waits for its answer, as the program's event loop would.
ScreenPicture grabOf(PortalScreenshot &backend)
{
    QSignalSpy finished(&backend, &CaptureBackend::finished);
    backend.start();
    if (finished.isEmpty())
        finished.wait(30000);
    return finished.isEmpty() ? ScreenPicture::none("no answer in the test's time")
                              : finished.first().first().value<ScreenPicture>();
}

} // namespace

class PortalScreenshotTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString address = startPrivateBus(m_bus);
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        QDBusConnection portalBus = QDBusConnection::connectToBus(address, "fake-portal");
        QVERIFY(portalBus.isConnected());
        m_portal = new FakePortal(portalBus);
        m_portal->moveToThread(&m_portalThread);
        m_portalThread.start();
        QVERIFY(portalBus.registerObject(
            "/org/freedesktop/portal/desktop", m_portal, QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService("org.freedesktop.portal.Desktop"));
    }

    // The thread has to end before the portal is deleted from this one, as its timers and slots
    // run there. If the set-up stopped early, m_portal is still null and the delete does nothing.
    void cleanupTestCase()
    {
        m_portalThread.quit();
        m_portalThread.wait();
        delete m_portal;
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    void aPictureInTimeIsReadAndRemoved()
    {
        const QString file = m_folder.filePath("shot.png");
        writePicture(file, QSize(64, 48), QColor(20, 120, 220));
        answerWith({ file }, 0);
        PortalScreenshot backend(5000, QSize(64, 48));
        const ScreenPicture picture = grabOf(backend);
        QVERIFY2(!picture.isEmpty(), qPrintable(picture.whyEmpty()));
        QCOMPARE(picture.image().pixel(10, 10), qRgb(20, 120, 220));
        QVERIFY(!QFile::exists(file));
    }

    void aLateAnswersFileIsRemoved()
    {
        const QString file = m_folder.filePath("late.png");
        writePicture(file, QSize(64, 48), Qt::red);
        answerWith({ file }, 1200);
        PortalScreenshot backend(200, QSize(64, 48));
        const ScreenPicture picture = grabOf(backend);
        QVERIFY(picture.isEmpty());
        QVERIFY(picture.whyEmpty().contains("did not answer"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(file), 10000);
    }

    void aSecondAnswersFileIsRemoved()
    {
        const QString first = m_folder.filePath("first.png");
        const QString second = m_folder.filePath("second.png");
        writePicture(first, QSize(64, 48), Qt::green);
        writePicture(second, QSize(64, 48), Qt::blue);
        answerWith({ first, second }, 0);
        PortalScreenshot backend(5000, QSize(64, 48));
        QCOMPARE(grabOf(backend).image().pixel(1, 1), QColor(Qt::green).rgb());
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(second), 10000);
    }

    // A slow portal gets a notice on screen; since the notice may be in the picture taken
    // meanwhile, the picture is asked for again once the notice is gone.
    void aSlowAnswerShowsANoticeAndIsTakenAgainWithoutIt()
    {
        const QString slow = m_folder.filePath("slow.png");
        const QString quick = m_folder.filePath("quick.png");
        writePicture(slow, QSize(64, 48), Qt::red);
        writePicture(quick, QSize(64, 48), Qt::green);
        plan({ { { slow }, PortalScreenshot::noticeAfterMs + 500 }, { { quick }, 0 } });
        PortalScreenshot backend(5000, QSize(64, 48));
        QList<bool> notices;
        backend.setWaitNotice([&](bool waiting) { notices << waiting; });
        const ScreenPicture picture = grabOf(backend);
        QCOMPARE(notices, QList<bool>({ true, false }));
        QCOMPARE(requests(), 2);
        QCOMPARE(picture.image().pixel(1, 1), QColor(Qt::green).rgb());
        QVERIFY(!QFile::exists(slow) && !QFile::exists(quick));
    }

    // Without a notice on screen (nobody to tell), silence ends the wait after the time limit.
    void aSilentPortalWithoutANoticeIsGivenUp()
    {
        plan({ { {}, 0 } });
        PortalScreenshot backend(300, QSize(64, 48));
        const ScreenPicture picture = grabOf(backend);
        QVERIFY(picture.whyEmpty().contains("did not answer"));
        QCOMPARE(requests(), 1);
        QTRY_COMPARE(closedRequests(), 1);
    }

    // With the notice up the desktop is likely asking the user; a cancel ends the wait and
    // closes the request (and with it the desktop's question).
    void aSilentPortalIsWaitedForUntilCancelled()
    {
        plan({ { {}, 0 } });
        PortalScreenshot backend(10000, QSize(64, 48));
        QList<bool> notices;
        backend.setWaitNotice([&](bool waiting) {
            notices << waiting;
            if (waiting)
                QTimer::singleShot(1500, [&] { backend.cancel(); });
        });
        const ScreenPicture picture = grabOf(backend);
        QCOMPARE(notices, QList<bool>({ true }));
        QVERIFY2(picture.whyEmpty().contains("cancelled"), qPrintable(picture.whyEmpty()));
        QCOMPARE(requests(), 1);
        QTRY_COMPARE(closedRequests(), 1);
    }

    // A question the user leaves open past the portal's own limit is never answered: the
    // program stops waiting then and says how to get the question again.
    void aQuestionLeftOpenIsGivenUpAndSaysWhatToDo()
    {
        plan({ { {}, 0 } });
        PortalScreenshot backend(PortalScreenshot::noticeAfterMs + 800, QSize(64, 48));
        QList<bool> notices;
        backend.setWaitNotice([&](bool waiting) { notices << waiting; });
        const ScreenPicture picture = grabOf(backend);
        QCOMPARE(notices, QList<bool>({ true }));
        QVERIFY2(picture.whyEmpty().contains("switch drawing mode on again and choose Allow"),
            qPrintable(picture.whyEmpty()));
        QTRY_COMPARE(closedRequests(), 1);
    }

    // The user answers while the notice is up: the picture comes, taken again without the
    // notice.
    void anAnswerAfterTheNoticeIsTaken()
    {
        const QString late = m_folder.filePath("answered.png");
        const QString again = m_folder.filePath("again.png");
        writePicture(late, QSize(64, 48), Qt::red);
        writePicture(again, QSize(64, 48), Qt::green);
        plan({ { { late }, PortalScreenshot::noticeAfterMs + 1500 }, { { again }, 0 } });
        PortalScreenshot backend(10000, QSize(64, 48));
        QList<bool> notices;
        backend.setWaitNotice([&](bool waiting) { notices << waiting; });
        const ScreenPicture picture = grabOf(backend);
        QCOMPARE(notices, QList<bool>({ true, false }));
        QCOMPARE(picture.image().pixel(1, 1), QColor(Qt::green).rgb());
        QVERIFY(!QFile::exists(late) && !QFile::exists(again));
        QCOMPARE(closedRequests(), 0);
    }

    void aQuickAnswerShowsNoNotice()
    {
        const QString file = m_folder.filePath("at-once.png");
        writePicture(file, QSize(64, 48), Qt::blue);
        answerWith({ file }, 0);
        PortalScreenshot backend(5000, QSize(64, 48));
        QList<bool> notices;
        backend.setWaitNotice([&](bool waiting) { notices << waiting; });
        QVERIFY(!grabOf(backend).isEmpty());
        QVERIFY(notices.isEmpty());
        QCOMPARE(requests(), 1);
    }

    // An answer naming a FIFO once blocked the whole program in the open.
    void anAnswerThatIsNoRegularFileIsNotWaitedOn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to a picture") << "link";
        QTest::newRow("folder") << "folder";
        QTest::newRow("another user's file") << "other";
        QTest::newRow("missing") << "missing";
    }

    void anAnswerThatIsNoRegularFileIsNotWaitedOn()
    {
        QFETCH(QString, kind);
        // The name differs for each kind because the folder is shared and entries stay in it:
        // mkfifo, link and mkdir would fail on a name already taken.
        const QString path = m_folder.filePath("answer-" + kind);
        const QString real = m_folder.filePath("real.png");
        writePicture(real, QSize(8, 8), Qt::red);
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "link")
            QVERIFY(QFile::link(real, path));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "other") {
            // A readable picture of the expected size, so that only its owner can be the reason
            // for an empty result.
            writePicture(path, QSize(8, 8), Qt::red);
            if (::getuid() != 0)
                QSKIP("making another user's file needs root");
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        // For "missing" no branch above has made anything at the path. With the FIFO nobody ever
        // writes, so a plain blocking open would hang the test here.
        const ScreenPicture picture = PortalScreenshot::readAnswerFile(path, QSize(8, 8));
        QVERIFY(picture.isEmpty());
        QVERIFY(QFile::exists(real)); // what a link points to is never touched
    }

    // Over the toolkit's usual 128 MiB limit for one picture.
    void aPictureOfAVeryLargeScreenIsRead()
    {
        const QString file = m_folder.filePath("8k.png");
        // At 4 bytes a pixel this is 7680 x 4800 x 4 = 147,456,000 bytes, about 140.6 MiB.
        const QSize screen(7680, 4800);
        writePicture(file, screen, QColor(1, 2, 3));
        const ScreenPicture picture = PortalScreenshot::readAnswerFile(file, screen);
        QVERIFY2(!picture.isEmpty(), qPrintable(picture.whyEmpty()));
        QCOMPARE(picture.image().size(), screen);
        QCOMPARE(picture.image().pixel(7000, 4000), qRgb(1, 2, 3));
    }

    // A fresh account has no pictures folder: KDE's portal refuses then, and the folder is made
    // where the desktop's settings name it; elsewhere the message says what to do.
    void aMissingPicturesFolder_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("madeAndTaken");
        QTest::newRow("KDE") << "KDE" << true;
        QTest::newRow("GNOME") << "GNOME" << false;
    }
    void aMissingPicturesFolder()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, madeAndTaken);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        const QString file = m_folder.filePath("kde.png");
        writePicture(file, QSize(64, 48), Qt::cyan);
        plan({ { { file }, 0, true } });
        PortalScreenshot backend(5000, QSize(64, 48), asksNobody(desktop));
        const ScreenPicture picture = grabOf(backend);
        qputenv("HOME", oldHome);
        if (!oldConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", oldConfig);
        const QString pictures = home.filePath("Pictures");
        QCOMPARE(QFileInfo(pictures).isDir(), madeAndTaken);
        QCOMPARE(picture.isEmpty(), !madeAndTaken);
        QCOMPARE(requests(), madeAndTaken ? 2 : 1);
        if (madeAndTaken)
            QCOMPARE(picture.image().pixel(1, 1), QColor(Qt::cyan).rgb());
        else
            QVERIFY2(picture.whyEmpty().contains("refused")
                    && picture.whyEmpty().contains("mkdir -p \"" + pictures + "\""),
                qPrintable(picture.whyEmpty()));
        QFile::remove(file);
    }

    // KDE's portal asks no question: a refusal is a failure of its own, and it is asked once
    // more; elsewhere the refusal may be the user's, and it stands.
    void aRefusal_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("KDE") << "KDE" << true;
        QTest::newRow("GNOME") << "GNOME" << false;
    }
    void aRefusal()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, askedAgain);
        const QString file = m_folder.filePath("again.png");
        writePicture(file, QSize(64, 48), Qt::magenta);
        FakePortal::Plan refusal;
        refusal.refuse = true;
        plan({ refusal, { { file }, 0 } });
        PortalScreenshot backend(5000, QSize(64, 48), asksNobody(desktop));
        const ScreenPicture picture = grabOf(backend);
        QCOMPARE(requests(), askedAgain ? 2 : 1);
        QCOMPARE(picture.isEmpty(), !askedAgain);
        if (askedAgain)
            QCOMPARE(picture.image().pixel(1, 1), QColor(Qt::magenta).rgb());
        else
            QVERIFY2(picture.whyEmpty().contains("refused"), qPrintable(picture.whyEmpty()));
        QFile::remove(file);
    }

private:
    void answerWith(const QStringList &files, int delayMs) { plan({ { files, delayMs } }); }

    // Swaps the plans and clears the counters on the portal's thread, and blocks until that is
    // done, so the next grab() meets the new plans. The portal's thread must be running, and
    // calling this from that thread would deadlock.
    void plan(const QList<FakePortal::Plan> &plans)
    {
        QMetaObject::invokeMethod(
            m_portal,
            [this, plans] {
                m_portal->plans = plans;
                m_portal->requests = 0;
                m_portal->closed = 0;
            },
            Qt::BlockingQueuedConnection);
    }

    // Reads the counter on the thread that writes it. The call blocks, which is also why the
    // lambda may write to a local variable by reference.
    int closedRequests()
    {
        int count = 0;
        QMetaObject::invokeMethod(
            m_portal, [&] { count = m_portal->closed; }, Qt::BlockingQueuedConnection);
        return count;
    }

    int requests()
    {
        int count = 0;
        QMetaObject::invokeMethod(
            m_portal, [&] { count = m_portal->requests; }, Qt::BlockingQueuedConnection);
        return count;
    }

    QProcess m_bus;
    QThread m_portalThread;
    // Has no parent, since an object with one cannot be moved to another thread; cleanupTestCase
    // deletes it.
    FakePortal *m_portal = nullptr;
    // One folder for the whole run: what a test leaves in it is still there for the next.
    QTemporaryDir m_folder;
};

QTEST_MAIN(PortalScreenshotTest)
#include "test_portal_screenshot.moc"
