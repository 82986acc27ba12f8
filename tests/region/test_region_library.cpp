// SPDX-License-Identifier: GPL-3.0-or-later
#include "region/RegionCapture.h"

#include <QtTest>

namespace {
ScreenPicture noScreen()
{
    return ScreenPicture::none("no screen in this test");
}
} // namespace

class RegionLibraryTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(record.open());
        qputenv("TAVRIN_FAKE_CAMERA_RECORD", record.fileName().toLocal8Bit());
    }

    void callsTheLibraryInTheGivenFolderWithTheHandle()
    {
        RegionCapture capture(QStringLiteral(FAKE_CAMERA_DIR));
        QVERIFY(!capture.needsPicture());
        QVERIFY(!capture.captureRegion(WId(0x2a00017), noScreen()).has_value());
        // The record is decimal: 0x2a00017 is 44040215. One line means one call.
        QCOMPARE(record.readAll(), QByteArray("44040215\n"));
    }

    void aLibraryElsewhereIsNeverLoaded()
    {
        // The library lies in another folder (and could be on the search path): not this one's.
        QTemporaryDir empty;
        RegionLibrary library(empty.path());
        QVERIFY(!library.isLoaded());
        QVERIFY(library.error().contains(RegionLibrary::fileName()));
        RegionCapture capture(empty.path());
        const auto failure = capture.captureRegion(WId(7), noScreen());
        QVERIFY(failure.has_value());
        QCOMPARE(record.readAll(), QByteArray());
    }

    void aFileWithoutTheExportIsRefused()
    {
        QTemporaryDir dir;
        // The test's own program is a real binary under the expected file name, so the refusal
        // cannot come from a missing file.
        QVERIFY(QFile::copy(
            QCoreApplication::applicationFilePath(), dir.filePath(RegionLibrary::fileName())));
        RegionLibrary library(dir.path());
        QVERIFY(!library.isLoaded());
        QVERIFY(!library.error().isEmpty());
    }

    void theBuiltInCanBeForced()
    {
        // The folder holds the working library, yet it must stay unused: the failure comes from
        // the picture and the record gains nothing.
        RegionCapture capture(QStringLiteral(FAKE_CAMERA_DIR), RegionCapture::Choice::BuiltInOnly);
        QVERIFY(capture.needsPicture());
        const auto failure = capture.captureRegion(WId(9), noScreen());
        QVERIFY(failure && failure->contains("no screen in this test"));
        QCOMPARE(record.readAll(), QByteArray());
    }

private:
    // Shared by all slots: reading goes on where the last slot stopped, so earlier lines do not
    // count again.
    QTemporaryFile record;
};

QTEST_MAIN(RegionLibraryTest)
#include "test_region_library.moc"
