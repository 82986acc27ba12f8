// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstanceClaim.h"
#include "app/SingleInstance.h"
#include "app/ToggleRequest.h"

#include <QLocalSocket>
#include <QThread>
#include <QtTest>

namespace {

// A claim made on a thread of its own, as a second start is a process of its own.
InstanceClaim::Outcome claimElsewhere(int timeoutMs, CommandLine::Request request)
{
    InstanceClaim::Outcome outcome = InstanceClaim::Outcome::RunUnguarded;
    QThread *thread
        = QThread::create([&] { outcome = InstanceClaim::make(timeoutMs, request).outcome(); });
    thread->start();
    QTest::qWaitFor([&] { return thread->isFinished(); }, timeoutMs + 5000);
    thread->wait();
    delete thread;
    return outcome;
}

} // namespace

// One Tavrin per user on Windows: the lock in the program's data folder, the requests through
// a named pipe only the user may open.
class SingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
    void theFirstClaimRunsAndALaterOneHandsOver()
    {
        InstanceClaim first = InstanceClaim::make();
        QCOMPARE(first.outcome(), InstanceClaim::Outcome::RunHere);
        // Nobody listens yet: the later start waits for the answer rather than taking over.
        QCOMPARE(
            claimElsewhere(300, CommandLine::Request::Toggle), InstanceClaim::Outcome::NoAnswer);
        SingleInstance instance(first.socketPath());
        QVERIFY(instance.listen());
        QSignalSpy requests(&instance, &SingleInstance::requested);
        for (CommandLine::Request request : { CommandLine::Request::Toggle,
                 CommandLine::Request::On, CommandLine::Request::Quit }) {
            QCOMPARE(claimElsewhere(10000, request), InstanceClaim::Outcome::HandedOver);
            QTRY_COMPARE(requests.count(), 1);
            QCOMPARE(requests.takeFirst().at(0).value<CommandLine::Request>(), request);
        }
    }

    void aLineThatIsNoRequestIsNotAnswered()
    {
        QTemporaryDir runtime;
        const QString name = runtime.filePath("tavrin.socket");
        SingleInstance instance(name);
        QVERIFY(instance.listen());
        QSignalSpy requests(&instance, &SingleInstance::requested);
        QLocalSocket client;
        client.connectToServer(name);
        QVERIFY(client.waitForConnected(2000));
        client.write("reboot\n");
        QVERIFY(QTest::qWaitFor(
            [&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
        QCOMPARE(client.readAll(), QByteArray());
        QCOMPARE(requests.count(), 0);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "test_single_instance_windows.moc"
