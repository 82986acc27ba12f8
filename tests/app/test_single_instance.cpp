#include "app/InstanceClaim.h"
#include "app/RuntimeFolder.h"
#include "app/SingleInstance.h"
#include "app/ToggleRequest.h"

#include <QLocalSocket>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <sys/stat.h>

// The private folder, the lock that makes one instance, and the request channel.
class SingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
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
        if (kind.startsWith('0')) {
            QVERIFY(QDir().mkdir(path));
            QCOMPARE(chmod(QFile::encodeName(path).constData(), kind.toUInt(nullptr, 8)), 0);
        } else if (kind == "link") {
            QVERIFY(QDir().mkdir(dir.filePath("real")));
            QCOMPARE(chmod(QFile::encodeName(dir.filePath("real")).constData(), 0700), 0);
            QVERIFY(QFile::link(dir.filePath("real"), path));
        } else if (kind == "file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString why = whyNotPrivate(path);
        QVERIFY2(problem.isEmpty() ? why.isEmpty() : why.contains(problem), qPrintable(why));
    }

    void anOpenRuntimeFolderIsNotUsed()
    {
        QTemporaryDir open;
        QCOMPARE(chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
        const RuntimeFolder folder = RuntimeFolder::find();
        QVERIFY(folder.path != open.path());
        QVERIFY(!folder.path.startsWith(QDir::currentPath() + "/") || folder.path.isEmpty());
        if (!folder.path.isEmpty())
            QVERIFY(whyNotPrivate(folder.path).isEmpty());
    }

    void theFirstClaimRunsAndALaterOneHandsOver()
    {
        QTemporaryDir runtime;
        QCOMPARE(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        InstanceClaim first = InstanceClaim::make();
        QCOMPARE(first.outcome(), InstanceClaim::Outcome::RunHere);

        // Nobody listens yet: the later start waits for the answer rather than taking over.
        const InstanceClaim early = InstanceClaim::make(300);
        QCOMPARE(early.outcome(), InstanceClaim::Outcome::NoAnswer);

        SingleInstance instance(first.socketPath());
        QVERIFY(instance.listen());
        QSignalSpy toggles(&instance, &SingleInstance::toggleRequested);
        auto later = QtConcurrent::run([] { return InstanceClaim::make(10000).outcome(); });
        QVERIFY(QTest::qWaitFor([&] { return later.isFinished(); }, 10000));
        QCOMPARE(later.result(), InstanceClaim::Outcome::HandedOver);
        QCOMPARE(toggles.count(), 1);
    }

    void aReleasedLockGoesToTheNextStart()
    {
        QTemporaryDir runtime;
        QCOMPARE(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        {
            const InstanceClaim first = InstanceClaim::make();
            QCOMPARE(first.outcome(), InstanceClaim::Outcome::RunHere);
        }
        QCOMPARE(InstanceClaim::make(300).outcome(), InstanceClaim::Outcome::RunHere);
    }

    void aLongLineWithoutNewlineIsCutOff()
    {
        QTemporaryDir runtime;
        SingleInstance instance(runtime.filePath("tavrin.socket"));
        QVERIFY(instance.listen());
        QSignalSpy toggles(&instance, &SingleInstance::toggleRequested);
        QLocalSocket client;
        client.connectToServer(runtime.filePath("tavrin.socket"));
        QVERIFY(client.waitForConnected(2000));
        const QByteArray flood(1 << 20, 'x');
        client.write(flood);
        QVERIFY(QTest::qWaitFor(
            [&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
        QCOMPARE(toggles.count(), 0);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "test_single_instance.moc"
