// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopNotices.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QThread>
#include <QtTest>

namespace {

// A notification server of the test's own: it records what it is asked.
class FakeServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The connection is kept for sending signals only. Exporting the object and claiming the
    // service name are left to the test.
    explicit FakeServer(QDBusConnection bus) : m_bus(std::move(bus)) { }

    // Notify adds one entry to each of these and to replaced, so the same index describes the same
    // notice in all four.
    QStringList summaries, bodies, actions;
    QList<uint> replaced, closed;

    // Sends what a server sends when a button of a notice is pressed. The message is built by hand
    // because the class declares no Qt signal to export.
    void invoke(uint id, const QString &action)
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << action;
        m_bus.send(signal);
    }

public slots:
    // The parameter types form the D-Bus signature of the call, so the unused ones must stay for
    // the bus to find this slot.
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary,
        const QString &body, const QStringList &actionList, const QVariantMap &, int)
    {
        summaries << summary;
        bodies << body;
        actions << actionList.join(',');
        replaced << replacesId;
        // The first notice gets 1 + 40 = 41, the next 42. A replacement gets a new id too, so the
        // client has to remember the latest one.
        return uint(summaries.size()) + 40;
    }
    void CloseNotification(uint id) { closed << id; }

private:
    QDBusConnection m_bus;
};

} // namespace

// What the program says through the desktop's notification server while none of its windows
// shows: a notice with an open-folder button, replaced by the next and taken back on request.
class DesktopNoticesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_address = startPrivateBus(m_bus);
        QVERIFY(!m_address.isEmpty());
        // DesktopNotices is given the name "program", not this object, so the named connection
        // must exist before the first slot runs.
        QDBusConnection notices = QDBusConnection::connectToBus(m_address, "program");
        QVERIFY(notices.isConnected());
    }

    void cleanupTestCase()
    {
        // Named connections outlive the objects that opened them, so they are closed by name while
        // the bus still runs.
        QDBusConnection::disconnectFromBus("program");
        QDBusConnection::disconnectFromBus("server");
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    // Slots run in the order they are declared, so nobody owns the notification name yet; showing
    // and withdrawing must simply return.
    void withoutAServerNothingShows()
    {
        DesktopNotices notices(nullptr, "program");
        QVERIFY(!notices.available());
        notices.show("Tavrin", "saved", "/tmp");
        notices.withdraw();
    }

    void aNoticeOpensItsFolderAndIsTakenBack()
    {
        QDBusConnection serverBus = QDBusConnection::connectToBus(m_address, "server");
        FakeServer server(serverBus);
        // The object is exported before the name is claimed, so whoever sees the name finds
        // something to call.
        QVERIFY(serverBus.registerObject(
            "/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus.registerService("org.freedesktop.Notifications"));

        DesktopNotices notices(nullptr, "program");
        QVERIFY(notices.available());
        QSignalSpy open(&notices, &DesktopNotices::openFolderRequested);
        notices.show("Tavrin", "saved to /tmp/shot.png", "/tmp");
        // The id comes back with the reply. Once it is 41 the server has recorded the call, and
        // the checks below need no waiting.
        QTRY_COMPARE(notices.shown(), 41u);
        QCOMPARE(server.summaries.size(), 1);
        QCOMPARE(server.bodies.first(), QStringLiteral("saved to /tmp/shot.png"));
        QVERIFY(server.actions.first().startsWith("open-folder,"));
        QCOMPARE(server.replaced.first(), 0u);
        // Another notice's action, or another action, opens nothing.
        server.invoke(7, "open-folder");
        server.invoke(41, "default");
        server.invoke(41, "open-folder");
        // The two signals to be ignored went out first on the same connection and arrive in that
        // order, so a count of 1 here shows that neither was taken.
        QTRY_COMPARE(open.count(), 1);
        QCOMPARE(open.first().first().toString(), QStringLiteral("/tmp"));

        // The next replaces it; a copy has no folder to open.
        notices.show("Tavrin", "copied", QString());
        // The server records the call before its reply reaches the client, hence the second wait
        // below, for id 42, before anything is withdrawn.
        QTRY_COMPARE(server.summaries.size(), 2);
        QCOMPARE(server.replaced.last(), 41u);
        QCOMPARE(server.actions.last(), QString());
        // Taken back once, as drawing mode freezes the screen.
        QTRY_COMPARE(notices.shown(), 42u);
        notices.withdraw();
        notices.withdraw();
        QTRY_COMPARE(server.closed, QList<uint>({ 42u }));
        serverBus.unregisterService("org.freedesktop.Notifications");
    }

private:
    QProcess m_bus;
    QString m_address;
};

QTEST_GUILESS_MAIN(DesktopNoticesTest)
#include "test_desktop_notices.moc"
