// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstanceClaim.h"
#include "app/RuntimeFolder.h"
#include "app/SingleInstance.h"
#include "app/ToggleRequest.h"

#include <QLocalSocket>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A connection that is opened and then says nothing; -1 when the listener's queue is full.
int silentConnection(const QString &socketPath)
{
    // Non-blocking, so that a full queue makes connect() fail at once. A blocking one would stop
    // this thread, which also has to run the listener's event loop before the queue can drain.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Zero-filled, which supplies the null byte after the path, as only the name's own bytes are
    // copied in.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Any failure ends here, not only a full queue. Closing the descriptor keeps repeated attempts
    // from using up the process's files.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

} // namespace

// The private folder, the lock that makes one instance, and the request channel.
class SingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
    // A kind that begins with 0 is a folder's mode in octal; the others name what is put at the
    // path. "missing" matches no branch of the test, so nothing is created there. The problem is a
    // part of the expected reason, not its whole text.
    void privateFolders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem"); // empty: private
        QTest::newRow("own folder, 0700") << "0700"
                                          << "";
        QTest::newRow("readable by the group") << "0750"
                                               << "open to other users";
        QTest::newRow("writable by all") << "0777"
                                         << "open to other users";
        QTest::newRow("a link to a private folder") << "link"
                                                    << "not a folder";
        QTest::newRow("a plain file") << "file"
                                      << "not a folder";
        QTest::newRow("missing") << "missing"
                                 << "cannot be read";
    }

    void privateFolders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath("runtime");
        // The mode is set by chmod() because the one given at creation is narrowed by the umask.
        // "0750" read in base 8 is 488, which gives the group read and search rights.
        if (kind.startsWith('0')) {
            QVERIFY(QDir().mkdir(path));
            QCOMPARE(chmod(QFile::encodeName(path).constData(), kind.toUInt(nullptr, 8)), 0);
        } else if (kind == "link") {
            QVERIFY(QDir().mkdir(dir.filePath("real")));
            // The target is private in itself, so a refusal can only come from the path being a
            // link.
            QCOMPARE(chmod(QFile::encodeName(dir.filePath("real")).constData(), 0700), 0);
            QVERIFY(QFile::link(dir.filePath("real"), path));
        } else if (kind == "file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString why = whyNotPrivate(path);
        // The empty case is tested apart, since every string contains the empty one and a wrongly
        // refused folder would pass.
        QVERIFY2(problem.isEmpty() ? why.isEmpty() : why.contains(problem), qPrintable(why));
    }

    void anOpenRuntimeFolderIsNotUsed()
    {
        QTemporaryDir open;
        QCOMPARE(chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
        // The environment belongs to the whole process and outlasts this test, so each test that
        // makes a claim first sets its own folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
        const RuntimeFolder folder = RuntimeFolder::find();
        QVERIFY(folder.path != open.path());
        QVERIFY(!folder.path.startsWith(QDir::currentPath() + "/") || folder.path.isEmpty());
        // Finding no folder at all is accepted, but one chosen instead has to meet the same rule.
        if (!folder.path.isEmpty())
            QVERIFY(whyNotPrivate(folder.path).isEmpty());
    }

    void theFirstClaimRunsAndALaterOneHandsOver()
    {
        QTemporaryDir runtime;
        QCOMPARE(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // Kept in a variable to the end of the test: the lock goes free when the claim is
        // destroyed, and a later start would then run here too.
        InstanceClaim first = InstanceClaim::make();
        QCOMPARE(first.outcome(), InstanceClaim::Outcome::RunHere);

        // Nobody listens yet: the later start waits for the answer rather than taking over.
        const InstanceClaim early = InstanceClaim::make(300);
        QCOMPARE(early.outcome(), InstanceClaim::Outcome::NoAnswer);

        SingleInstance instance(first.socketPath());
        QVERIFY(instance.listen());
        QSignalSpy toggles(&instance, &SingleInstance::requested);
        // The claim blocks until it is answered, and the answer comes from this thread's event
        // loop. It therefore runs on another thread while qWaitFor() keeps the loop going; called
        // directly, it would wait for itself.
        auto later = QtConcurrent::run([] { return InstanceClaim::make(10000).outcome(); });
        QVERIFY(QTest::qWaitFor([&] { return later.isFinished(); }, 10000));
        QCOMPARE(later.result(), InstanceClaim::Outcome::HandedOver);
        // The request is answered first and handed on once the socket's handler has returned.
        QTRY_COMPARE(toggles.count(), 1);
    }

    void eachRequestReachesTheRunningProgramAsItself()
    {
        QTemporaryDir runtime;
        // Listens without a claim, so neither the lock nor the environment plays a part here.
        SingleInstance instance(runtime.filePath("tavrin.socket"));
        QVERIFY(instance.listen());
        QSignalSpy requests(&instance, &SingleInstance::requested);
        const QList<CommandLine::Request> asked { CommandLine::Request::On,
            CommandLine::Request::Off, CommandLine::Request::Toggle, CommandLine::Request::Quit };
        // Each request is answered before the next is sent, which fixes the order that the signals
        // are compared in below.
        for (CommandLine::Request request : asked) {
            auto later = QtConcurrent::run([&runtime, request] {
                return ToggleRequest::send(runtime.filePath("tavrin.socket"), 10000, request);
            });
            QVERIFY(QTest::qWaitFor([&] { return later.isFinished(); }, 10000));
            QCOMPARE(later.result(), ToggleRequest::Result::Answered);
        }
        // An answer can arrive before its signal is emitted, so the count is waited for rather
        // than read once.
        QTRY_COMPARE(requests.count(), asked.size());
        for (int i = 0; i < asked.size(); ++i)
            QCOMPARE(requests.at(i).at(0).value<CommandLine::Request>(), asked.at(i));
    }

    void aLineThatIsNoRequestIsNotAnswered()
    {
        QTemporaryDir runtime;
        SingleInstance instance(runtime.filePath("tavrin.socket"));
        QVERIFY(instance.listen());
        QSignalSpy requests(&instance, &SingleInstance::requested);
        QLocalSocket client;
        client.connectToServer(runtime.filePath("tavrin.socket"));
        QVERIFY(client.waitForConnected(2000));
        // The newline makes this a complete line, so it is turned down for what it says and not
        // for being unfinished.
        client.write("reboot\n");
        QVERIFY(QTest::qWaitFor(
            [&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
        QCOMPARE(client.readAll(), QByteArray());
        QCOMPARE(requests.count(), 0);
    }

    void aReleasedLockGoesToTheNextStart()
    {
        QTemporaryDir runtime;
        QCOMPARE(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        {
            // The inner scope destroys the claim, and that releases the lock while the folder
            // stays.
            const InstanceClaim first = InstanceClaim::make();
            QCOMPARE(first.outcome(), InstanceClaim::Outcome::RunHere);
        }
        QCOMPARE(InstanceClaim::make(300).outcome(), InstanceClaim::Outcome::RunHere);
    }

    // A link in the lock's place is never followed nor waited on: the start says what it is at
    // once, however long it would wait for a running one, and leaves the link as it was.
    void aLinkInTheLocksPlaceIsToldAtOnce()
    {
        QTemporaryDir runtime;
        QCOMPARE(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString lock = runtime.filePath("tavrin.lock");
        // The link's target does not exist. Opening the lock through the link with leave to create
        // would make "elsewhere", which the last check looks for.
        QVERIFY(QFile::link(runtime.filePath("elsewhere"), lock));
        QElapsedTimer took;
        took.start();
        const InstanceClaim claim = InstanceClaim::make(10000);
        // Half the wait allowed to the claim: a start that waited for an answer would take about
        // 10000 ms and fail here.
        QVERIFY(took.elapsed() < 5000);
        QCOMPARE(claim.outcome(), InstanceClaim::Outcome::NoAnswer);
        QVERIFY2(claim.message().contains("symbolic link") && claim.message().contains(lock),
            qPrintable(claim.message()));
        QVERIFY(QFileInfo(lock).isSymLink());
        QVERIFY(!QFileInfo::exists(runtime.filePath("elsewhere")));
    }

    // Idle connections once made the listener run out of files, and the toolkit then closed it.
    void manyIdleConnectionsLeaveLaterStartsWorking()
    {
        rlimit files {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &files), 0);
        // Both ends of every connection are open in this process, so 1100 idle clients need more
        // files than the common soft limit of 1024. The soft limit can be raised only as far as
        // the hard one, hence the minimum.
        if (files.rlim_cur < 4096) {
            files.rlim_cur = std::min<rlim_t>(4096, files.rlim_max);
            QCOMPARE(setrlimit(RLIMIT_NOFILE, &files), 0);
        }
        QTemporaryDir runtime;
        QCOMPARE(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        InstanceClaim first = InstanceClaim::make();
        QCOMPARE(first.outcome(), InstanceClaim::Outcome::RunHere);
        SingleInstance instance(first.socketPath());
        QVERIFY(instance.listen());
        QSignalSpy toggles(&instance, &SingleInstance::requested);
        std::vector<int> idle;
        while (idle.size() < 1100) {
            const int fd = silentConnection(first.socketPath());
            if (fd >= 0)
                idle.push_back(fd);
            else
                QTest::qWait(1); // the queue is full until the program takes some
        }
        QVERIFY(instance.isListening());
        // The clients still hold 1100 descriptors, but the listener keeps no more than its limit
        // of them open.
        QVERIFY(instance.openConnections() <= SingleInstance::openLimit);
        auto later = QtConcurrent::run([] { return InstanceClaim::make(2000).outcome(); });
        QVERIFY(QTest::qWaitFor([&] { return later.isFinished(); }, 5000));
        QCOMPARE(later.result(), InstanceClaim::Outcome::HandedOver);
        QTRY_COMPARE(toggles.count(), 1);
        // Closed only now, so that the later start had to get through while the idle clients still
        // held their ends.
        for (const int fd : idle)
            ::close(fd);
    }

    void aSilentConnectionIsClosed()
    {
        QTemporaryDir runtime;
        SingleInstance instance(runtime.filePath("tavrin.socket"));
        QVERIFY(instance.listen());
        QLocalSocket client;
        client.connectToServer(runtime.filePath("tavrin.socket"));
        QVERIFY(client.waitForConnected(2000));
        // Waits until the listener has taken the connection; otherwise the zero below could mean
        // that it was never counted.
        QTRY_COMPARE(instance.openConnections(), 1);
        // Four times the limit leaves room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(
            client.state(), QLocalSocket::UnconnectedState, 4 * SingleInstance::silenceLimitMs);
        QCOMPARE(instance.openConnections(), 0);
    }

    void aFolderTooLongForASocketIsSaidAtOnce()
    {
        QTemporaryDir base;
        QString deep = base.path();
        // Each round adds 24 characters, so a base of 20 grows to 44, 68, 92, 116 and then 140. A
        // Unix socket address on Linux holds 108 bytes, so 120 is too long even before the
        // socket's name is added.
        while (deep.size() < 120)
            deep += QStringLiteral("/folder-with-a-long-name");
        QVERIFY(QDir().mkpath(deep));
        QCOMPARE(chmod(QFile::encodeName(deep).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        const InstanceClaim first = InstanceClaim::make();
        // The lock is a plain file and has no such length limit, so the first start still runs and
        // only its message tells of the trouble.
        QCOMPARE(first.outcome(), InstanceClaim::Outcome::RunHere);
        QVERIFY2(first.message().contains("too long"), qPrintable(first.message()));
        QElapsedTimer took;
        took.start();
        const InstanceClaim later = InstanceClaim::make(10000);
        // The lock is taken and no socket can be reached, so waiting out the 10000 ms would gain
        // nothing.
        QCOMPARE(later.outcome(), InstanceClaim::Outcome::NoAnswer);
        QVERIFY2(later.message().contains("too long"), qPrintable(later.message()));
        QVERIFY(took.elapsed() < 5000);
    }

    void aLongLineWithoutNewlineIsCutOff()
    {
        QTemporaryDir runtime;
        SingleInstance instance(runtime.filePath("tavrin.socket"));
        QVERIFY(instance.listen());
        QSignalSpy toggles(&instance, &SingleInstance::requested);
        QLocalSocket client;
        client.connectToServer(runtime.filePath("tavrin.socket"));
        QVERIFY(client.waitForConnected(2000));
        // 1048576 bytes with no newline, so no line is ever completed.
        const QByteArray flood(1 << 20, 'x');
        client.write(flood);
        // write() only fills a buffer; the event loop run here both sends the bytes and lets the
        // listener read them and hang up.
        QVERIFY(QTest::qWaitFor(
            [&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
        QCOMPARE(toggles.count(), 0);
    }
};

// The tests run one after another in one process, so the runtime folder variable and the raised
// file limit carry over from one to the next.
QTEST_MAIN(SingleInstanceTest)
#include "test_single_instance.moc"
