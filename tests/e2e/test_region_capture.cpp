// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExternalPrograms.h"
#include "TavrinProcess.h"

#include <QtTest>

// "屏幕截图" from the tray menu and from the tool window's label: the region-screenshot library
// beside the program is called with the handle of the window it was started from.
class RegionCaptureTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QtTest runs none of the tests if a check in here fails, so they can all rely on a ready
        // session and a filled folder.
        session = std::make_unique<X11Session>();
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        QVERIFY(folder.isValid());
        // QFile::copy carries the permissions over, so the copy can still be executed; it returns
        // false rather than overwrite an existing file.
        QVERIFY(QFile::copy(TAVRIN_BINARY, folder.filePath("tavrin")));
#ifdef TAVRIN_APP_BINARY
        // The launcher starts the program beside it, which looks for the library beside itself.
        QVERIFY(QFile::copy(TAVRIN_APP_BINARY, folder.filePath("tavrin-app")));
#endif
        QVERIFY(QFile::copy(FAKE_CAMERA_LIBRARY, folder.filePath("libCameraDll.so")));
        // One path for both sides: the environment variable hands it on, and handles() reads the
        // same file back.
        record = folder.filePath("handles.txt");
        qputenv("TAVRIN_FAKE_CAMERA_RECORD", record.toLocal8Bit());
    }

    void cleanupTestCase()
    {
        session.reset();
    }

    void libraryGetsTheHandleOfTheWindowItWasStartedFrom()
    {
        TavrinProcess tavrin(*session, true, folder.filePath("tavrin"));
        tavrin.clickTray(1);
        QVERIFY(tavrin.waitForDrawingMode(true));
        const unsigned long drawing = tavrin.drawingWindow()->id, tool = tavrin.toolWindow()->id;

        tavrin.chooseTrayMenuItem(2);
        // Waiting for the first record before the second click fixes the order of the lines, which
        // the comparison below depends on.
        QVERIFY(waitUntil([&] { return handles().size() == 1; }));
        session->xdotool({ "mousemove", "600", "400" });
        tavrin.clickToolControl("透明标签1");
        QVERIFY(waitUntil([&] { return handles().size() == 2; }));
        QCOMPARE(handles(), QList<unsigned long>({ drawing, tool }));
        QVERIFY(!tavrin.dialog("Tavrin"));
    }

    void builtInCopiesTheSelectedRegionToTheClipboard()
    {
        session->setDesktop(desktopPattern(session->screenSize()));
        TavrinProcess tavrin(*session);
        tavrin.chooseTrayMenuItem(2);
        QVERIFY(waitForOverlay(tavrin));
        // Only the first and last points set the region: (200, 200) to (400, 300) is 200 wide and
        // 100 high, matching the copy() below.
        tavrin.drag({ { 200, 200 }, { 250, 230 }, { 400, 300 } });
        session->xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return !overlay(tavrin); }));
        QByteArray png;
        QVERIFY(
            session->run("xclip", { "-selection", "clipboard", "-t", "image/png", "-o" }, &png));
        // QImage's comparison also takes the pixel format into account, so the decoded PNG is
        // brought to a fixed one first.
        const QImage copied = QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied, desktopPattern(session->screenSize()).copy(200, 200, 200, 100));
    }

    void builtInSavesFromTheLabelWithCtrlS()
    {
        session->setDesktop(desktopPattern(session->screenSize(), 1));
        TavrinProcess tavrin(*session);
        tavrin.clickTray(1);
        QVERIFY(tavrin.waitForDrawingMode(true));
        tavrin.clickToolControl("透明标签1");
        QVERIFY(waitForOverlay(tavrin));
        // Drawn, then moved by dragging from inside, before saving.
        tavrin.drag({ { 500, 400 }, { 550, 420 }, { 620, 480 } });
        // The press at (560, 440) lies inside the selection. The drag shifts it by (40, 20), so
        // its corner goes from (500, 400) to (540, 420) while the size stays 120 by 80.
        tavrin.drag({ { 560, 440 }, { 570, 445 }, { 600, 460 } });
        session->xdotool({ "key", "ctrl+s" });
        QVERIFY(tavrin.waitForDialogWithKeys("保存截图"));
        // Typed without an extension; the file is then expected under the same name with .png
        // added.
        const QString path = folder.filePath("region");
        session->xdotool({ "type", "--delay", "5", path });
        session->xdotool({ "key", "Return" });
        // size() is 0 for a missing file as well as for an empty one, so this waits for both to
        // pass.
        QVERIFY(waitUntil([&] { return QFile(path + ".png").size() > 0; }));
        const QImage saved = QImage(path + ".png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved, desktopPattern(session->screenSize(), 1).copy(540, 420, 120, 80));
        // Back over the drawing, a notice says where it went.
        QVERIFY(waitUntil([&] {
            return resultNoticeArea(session->grabScreen(), desktopPattern(session->screenSize(), 1))
                .isValid();
        }));
    }

    void escapeCancelsAndLeavesTheClipboardAlone()
    {
        TavrinProcess tavrin(*session);
        QProcess owner;
        owner.setProcessEnvironment(session->environment());
        // In the foreground, serving the clipboard until it is ended below.
        owner.start(ExternalPrograms::require("xclip"), { "-selection", "clipboard", "-quiet" });
        QVERIFY(owner.waitForStarted());
        owner.write("kept");
        // xclip reads its input to the end before it offers the text, so the channel has to be
        // closed.
        owner.closeWriteChannel();
        const auto clipboardText = [&] {
            QByteArray text;
            session->run("xclip", { "-selection", "clipboard", "-o" }, &text);
            return text;
        };
        // A started process does not yet own the clipboard; without this wait the overlay could
        // open before there is anything to preserve.
        QVERIFY(waitUntil([&] { return clipboardText() == "kept"; }));
        tavrin.chooseTrayMenuItem(2);
        QVERIFY(waitForOverlay(tavrin));
        tavrin.drag({ { 200, 200 }, { 250, 230 }, { 400, 300 } });
        session->xdotool({ "key", "Escape" });
        QVERIFY(waitUntil([&] { return !overlay(tavrin); }));
        // Read while the owner still runs, since an X11 selection is served by the process that
        // owns it.
        QCOMPARE(clipboardText(), QByteArray("kept"));
        owner.terminate();
        owner.waitForFinished(3000);
        QVERIFY(tavrin.isRunning());
    }

private:
    // Looks afresh on each call and is empty when nothing matches, so tests can poll it for the
    // overlay's appearance and its disappearance. The width condition rules out narrower windows
    // with the same title.
    std::optional<X11Session::Window> overlay(const TavrinProcess &) const
    {
        return session->findWindow([&](const X11Session::Window &w) {
            return w.name == "屏幕截图" && w.geometry.width() >= session->screenSize().width();
        });
    }
    bool waitForOverlay(const TavrinProcess &tavrin) const
    {
        return waitUntil([&] { return overlay(tavrin).has_value(); });
    }

    // Reads the whole record again each time, one decimal handle per line in file order. A file
    // not yet written gives an empty list, so polling can begin early. The final newline leaves an
    // empty piece, which is skipped: "12\n34\n" gives 12 and 34.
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

    // Shared by all tests, so a desktop picture or clipboard content set by one can still be there
    // in the next.
    std::unique_ptr<X11Session> session;
    QTemporaryDir folder;
    QString record;
};

QTEST_MAIN(RegionCaptureTest)
#include "test_region_capture.moc"
