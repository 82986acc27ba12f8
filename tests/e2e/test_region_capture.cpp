#include "TavrinProcess.h"

#include <QtTest>

// "屏幕截图" from the tray menu and from the tool window's label: the region-screenshot library
// beside the program is called with the handle of the window it was started from.
class RegionCaptureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        session = std::make_unique<X11Session>();
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        QVERIFY(folder.isValid());
        QVERIFY(QFile::copy(TAVRIN_BINARY, folder.filePath("tavrin")));
        QVERIFY(QFile::copy(FAKE_CAMERA_LIBRARY, folder.filePath("libCameraDll.so")));
        record = folder.filePath("handles.txt");
        qputenv("TAVRIN_FAKE_CAMERA_RECORD", record.toLocal8Bit());
    }

    void cleanupTestCase() { session.reset(); }

    void libraryGetsTheHandleOfTheWindowItWasStartedFrom()
    {
        TavrinProcess tavrin(*session, true, folder.filePath("tavrin"));
        tavrin.clickTray(1);
        QVERIFY(tavrin.waitForDrawingMode(true));
        const unsigned long drawing = tavrin.drawingWindow()->id, tool = tavrin.toolWindow()->id;

        tavrin.chooseTrayMenuItem(2);
        QVERIFY(waitUntil([&] { return handles().size() == 1; }));
        session->xdotool({ "mousemove", "600", "400" });
        tavrin.clickToolControl("透明标签1");
        QVERIFY(waitUntil([&] { return handles().size() == 2; }));
        QCOMPARE(handles(), QList<unsigned long>({ drawing, tool }));
        QVERIFY(!tavrin.dialog("Tavrin"));
    }

    void withoutTheLibraryTheUserIsTold()
    {
        TavrinProcess tavrin(*session);
        tavrin.chooseTrayMenuItem(2);
        QVERIFY(waitUntil([&] { return tavrin.dialog("Tavrin").has_value(); }));
        session->xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return !tavrin.dialog("Tavrin"); }));
        QVERIFY(tavrin.isRunning());
    }

private:
    QList<unsigned long> handles() const
    {
        QFile file(record);
        QList<unsigned long> values;
        if (!file.open(QIODevice::ReadOnly))
            return values;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                values << line.toULong();
        return values;
    }

    std::unique_ptr<X11Session> session;
    QTemporaryDir folder;
    QString record;
};

QTEST_MAIN(RegionCaptureTest)
#include "test_region_capture.moc"
