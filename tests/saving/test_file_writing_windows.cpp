// SPDX-License-Identifier: GPL-3.0-or-later
#include "saving/FileWriting.h"
#include "saving/NameLimit.h"

#include <QtTest>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

} // namespace

// Saving on Windows: a file replaced whole or not at all, only regular files replaced, and names
// measured in the units the system measures them in.
class FileWritingTest : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.png");
        QVERIFY(!writeFileSafely(path, "first").has_value());
        QVERIFY(!writeFileSafely(path, "second, longer").has_value());
        QCOMPARE(contents(path), QByteArray("second, longer"));
        // Nothing of the writing is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "picture.png" });
    }

    void aFolderOfThatNameIsNotReplaced()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("picture.png"));
        const auto failure = writeFileSafely(dir.filePath("picture.png"), "bytes");
        QVERIFY(failure.has_value());
        QVERIFY(!failure->isEmpty());
        QVERIFY(QFileInfo(dir.filePath("picture.png")).isDir());
    }

    void aMissingFolderSaysWhy()
    {
        QTemporaryDir dir;
        const auto failure = writeFileSafely(dir.filePath("missing/picture.png"), "bytes");
        QVERIFY(failure.has_value());
        QVERIFY(!failure->isEmpty());
    }

    // 255 UTF-16 units: a character outside the basic plane counts twice.
    void namesAreMeasuredInUtf16Units()
    {
        QCOMPARE(NameLimit::lengthOf(QStringLiteral("图片.png")), 6);
        QCOMPARE(NameLimit::lengthOf(QString::fromUcs4(U"\U0001F58A.png")), 6);
        QVERIFY(NameLimit::fits(QString(251, QLatin1Char('a')) + ".png"));
        QVERIFY(!NameLimit::fits(QString(252, QLatin1Char('a')) + ".png"));
        QVERIFY(NameLimit::explanation().contains("255"));
        QTemporaryDir dir;
        const QString tooLong = dir.filePath(QString(252, QLatin1Char('a')) + ".png");
        const auto failure = writeFileSafely(tooLong, "bytes");
        QVERIFY(failure.has_value());
        QCOMPARE(*failure, NameLimit::explanation());
    }
};

QTEST_MAIN(FileWritingTest)
#include "test_file_writing_windows.moc"
