/*
 * Exercises writeFileSafely in temporary folders, where a result without a value means success and
 * a value holds the reason for failure. The cases replace a file, try paths that cannot be opened,
 * and cut a write short with a size limit set for the whole process.
 */
#include "capture/FileWriting.h"

#include <QtTest>
#include <csignal>
#include <sys/resource.h>

class FileWritingTest : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.jpg");
        QVERIFY(!writeFileSafely(path, "first").has_value());
        QVERIFY(!writeFileSafely(path, "second, longer").has_value());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second, longer"));
    }

    void unwritablePlacesSayWhy_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("folder that does not exist") << "missing/picture.png";
        QTest::newRow("path through a regular file") << "plain-file/picture.png";
    }

    void unwritablePlacesSayWhy()
    {
        QFETCH(QString, relativePath);
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const auto failure = writeFileSafely(dir.filePath(relativePath), "bytes");
        QVERIFY(failure.has_value());
        QVERIFY(!failure->isEmpty());
    }

    void failurePartWayLeavesTheOldFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.png");
        const QByteArray old(3000, 'o');
        QVERIFY(!writeFileSafely(path, old).has_value());

        // The file system refuses to take more than 4 KiB of any file: the write stops part-way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit tiny = saved;
        // Only the soft limit drops, so the saved one can be put back without privileges.
        tiny.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const auto failure = writeFileSafely(path, QByteArray(1 << 20, 'n'));
        // Restored before the checks: a failing QVERIFY returns at once and would leave the limit
        // on later tests.
        setrlimit(RLIMIT_FSIZE, &saved);

        QVERIFY(failure.has_value());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // show.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "picture.png" });
    }
};

QTEST_MAIN(FileWritingTest)
#include "test_file_writing.moc"
