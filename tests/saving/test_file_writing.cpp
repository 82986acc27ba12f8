// SPDX-License-Identifier: GPL-3.0-or-later
#include "saving/FileWriting.h"
#include "saving/SaveErrors.h"

#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tries writeFileSafely on real files in temporary folders: replacing, failing part-way, refusing
// what is no regular file, and going through links. It returns nothing on success and otherwise a
// reason in words, which some slots compare with reasonForError for the expected code. Most slots
// then look at the target or its folder again, because a failure must leave the old contents and
// no stray files. The helper here returns a fixed text for a file it cannot open, so that one is
// not mistaken for an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

} // namespace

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
        // A file in the place of a folder gives another system error than a missing folder,
        // ENOTDIR and not ENOENT, and must be explained too.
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
        // At 3000 bytes the old file fits under the limit of 4096 set below, while the new picture
        // of 1 MiB does not.
        const QByteArray old(3000, 'o');
        QVERIFY(!writeFileSafely(path, old).has_value());

        // The file system refuses to take more than 4 KiB of any file: the write stops part-way.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG; by default the signal
        // would end the whole test program.
        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit tiny = saved;
        // Only the soft limit is lowered. The hard one stays, so the process may raise it again
        // without special rights.
        tiny.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const auto failure = writeFileSafely(path, QByteArray(1 << 20, 'n'));
        // Restored before anything is checked, since a failed check leaves the slot at once and
        // the limit would then hold for all later slots.
        setrlimit(RLIMIT_FSIZE, &saved);

        QVERIFY(failure.has_value());
        QCOMPARE(*failure, reasonForError(EFBIG));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Hidden files are listed too, so a half-written helper file under a dotted name would
        // show.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "picture.png" });
    }

    void onlyRegularFilesAreReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        // The part of the Chinese message that names what was found: a pipe, a folder or a device.
        QTest::addColumn<QString>("saysItIs");
        QTest::newRow("FIFO") << "fifo"
                              << "管道";
        QTest::newRow("folder") << "folder"
                                << "文件夹";
        QTest::newRow("device") << "device"
                                << "设备";
        // A link is judged by what it leads to, so the message speaks of the device.
        QTest::newRow("link to a device") << "link to device"
                                          << "设备";
    }

    void onlyRegularFilesAreReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(QString, saysItIs);
        QTemporaryDir dir;
        QString path = dir.filePath("target.png");
        // Opening a FIFO for writing normally waits for a reader, so a target that was opened
        // before being checked would hang here.
        if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "device")
            path = "/dev/null"; // refused before anything is created beside it
        else
            QVERIFY(QFile::link("/dev/null", path));
        // The word struct is needed because stat is also the name of a function.
        struct stat before
        {
        };
        // lstat describes the link itself, so a link replaced by a file would be noticed although
        // its target had not changed.
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &before), 0);

        const auto failure = writeFileSafely(path, "picture");
        QVERIFY(failure.has_value());
        QVERIFY2(failure->contains(saysItIs), qPrintable(*failure));
        struct stat after
        {
        };
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        // The inode shows that it is the same object still, not a new one of the same kind and
        // mode.
        QCOMPARE(after.st_ino, before.st_ino);
        // Without the System flag QDir leaves out FIFOs and devices. The device row expects an
        // empty folder because its target lies in /dev.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size(),
            kind == "device" ? 0 : 1);
    }

    void aReplacedFileKeepsItsModeAndALinkStaysALink()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath("real.png");
        QVERIFY(!writeFileSafely(real, "old").has_value());
        // Narrower than what a new file gets under the usual umask, so a replacement that did not
        // take over the old mode would show.
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::link(real, dir.filePath("link.png")));
        QVERIFY(!writeFileSafely(dir.filePath("link.png"), "new").has_value());
        // The link remains and the file behind it has the new bytes: the picture went through the
        // link, not over it.
        QVERIFY(QFileInfo(dir.filePath("link.png")).isSymLink());
        QFile file(real);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));
        // Owner, group and others; the "user" bits only mirror the owner's for the process.
        QCOMPARE(int(QFile::permissions(real) & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner));
    }

    void everyNameOfAHardLinkedFileSeesTheNewPicture()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath("saved.png");
        QVERIFY(!writeFileSafely(saved, "old picture").has_value());
        // Both names now share one inode. Renaming a new file over saved.png would leave
        // other-name.png with the old picture, so this case needs the file written in place.
        QCOMPARE(::link(QFile::encodeName(saved).constData(),
                     QFile::encodeName(dir.filePath("other-name.png")).constData()),
            0);
        // Shorter than "old picture", so writing in place without cutting the file would leave the
        // old tail behind.
        QVERIFY(!writeFileSafely(saved, "new").has_value());
        QCOMPARE(contents(saved), QByteArray("new"));
        QCOMPARE(contents(dir.filePath("other-name.png")), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // In a shared folder such as /tmp the kernel follows a link only when it is the user's own
    // or the folder owner's; following one by hand must not do more.
    void anotherUsersLinkInASharedFolderIsNotFollowed_data()
    {
        QTest::addColumn<uint>("linkOwner");
        QTest::addColumn<bool>("followed");
        QTest::newRow("the user's own link") << uint(::getuid()) << true;
        QTest::newRow("another user's link") << 65534u << false;
    }

    void anotherUsersLinkInASharedFolderIsNotFollowed()
    {
        QFETCH(uint, linkOwner);
        QFETCH(bool, followed);
        if (linkOwner != ::getuid() && ::getuid() != 0)
            QSKIP("making another user's link needs root");
        QTemporaryDir dir;
        const QString shared = dir.filePath("shared");
        QVERIFY(QDir().mkdir(shared));
        // Writable by everyone and with the sticky bit, like /tmp: the kind of folder the kernel's
        // rule on links is about.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        // As root the folder goes to user 1, so neither link owner, 0 or 65534, owns it. Without
        // root only the row with the user's own link comes this far.
        if (::getuid() == 0) // the folder must not be the link owner's
            QCOMPARE(::chown(QFile::encodeName(shared).constData(), 1, 1), 0);
        const QString victim = dir.filePath("precious.txt");
        QVERIFY(!writeFileSafely(victim, "precious").has_value());
        const QString link = shared + "/picture.png";
        QVERIFY(QFile::link(victim, link));
        // lchown changes the link and not the file it leads to, which keeps its owner.
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner), 0);
        const auto failure = writeFileSafely(link, "picture");
        QCOMPARE(!failure.has_value(), followed);
        // The contents decide: a refused link must leave the file behind it untouched, not only
        // report a failure.
        QCOMPARE(contents(victim), followed ? QByteArray("picture") : QByteArray("precious"));
    }

    void aNameTooLongForTheFileSystemIsToldSo()
    {
        QTemporaryDir dir;
        // With the extension that makes 304 bytes, over the usual limit of 255 for one name,
        // although it is only 104 characters.
        const QString name = QString(100, QChar(0x56fe)) + ".png"; // 300 bytes in UTF-8
        const auto failure = writeFileSafely(dir.filePath(name), "picture");
        QVERIFY(failure.has_value());
        QCOMPARE(*failure, reasonForError(ENAMETOOLONG));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void systemErrorsInWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");
        QTest::newRow("disk full") << ENOSPC << "磁盘已满";
        QTest::newRow("quota") << EDQUOT << "配额";
        QTest::newRow("file too large") << EFBIG << "文件太大";
        QTest::newRow("permission") << EACCES << "没有权限";
        // EPERM and EACCES are told in the same words.
        QTest::newRow("operation not permitted") << EPERM << "没有权限";
        QTest::newRow("read-only") << EROFS << "只读";
        QTest::newRow("missing folder") << ENOENT << "文件夹不存在";
        QTest::newRow("name too long") << ENAMETOOLONG << "文件名太长";
        // A code without words of its own is shown as a number, taken from the constant because
        // its value depends on the system.
        QTest::newRow("anything else names the code") << EXDEV << QString::number(EXDEV);
    }

    void systemErrorsInWords()
    {
        QFETCH(int, code);
        QFETCH(QString, words);
        QVERIFY2(reasonForError(code).contains(words), qPrintable(reasonForError(code)));
        QVERIFY(!reasonForError(code).contains("Unknown error"));
    }
};

QTEST_MAIN(FileWritingTest)
#include "test_file_writing.moc"
