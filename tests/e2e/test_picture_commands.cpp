// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"

#include <QtTest>
#include <sys/stat.h>

namespace {

// Runs level along y 500 from x 300 to 700, so the tests can probe (350, 500) and (500, 500) and
// expect ink at both.
const QList<QPoint> stroke { { 300, 500 }, { 302, 500 }, { 400, 500 }, { 600, 500 }, { 700, 500 } };
// Everything but the stroke's band and the tray panel's row.
QList<QRect> awayFromTheStroke(QSize screen)
{
    // Leaves out rows 480 to 519 around the stroke and the last 30 rows of the screen. With a
    // height of 800 the second rectangle is 250 high and covers rows 520 to 769.
    return { QRect(0, 0, screen.width(), 480),
        QRect(0, 520, screen.width(), screen.height() - 550) };
}

// True as soon as the file holds a byte. An empty file does not count, because a file can exist
// before its contents are written.
bool fileReady(const QString &path)
{
    QFile file(path);
    return file.exists() && file.size() > 0;
}

} // namespace

// Clear, invert and save from the tool window, judged by the screen and by the files written.
class PictureCommandsTest : public DrawingModeFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, and again for each data row. Assigning a new
    // folder deletes the previous one with its files, so no test sees what another saved.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(startProgram());
        tavrin->drag(stroke);
        // The stroke must be on screen before the desktop is changed and before a test takes its
        // first grab.
        QVERIFY(waitUntil([&] { return qGray(session->grabScreen().pixel(500, 500)) < 30; }));
        // The desktop underneath changes: only the frozen picture may reach the file.
        session->setDesktop(desktopPattern(session->screenSize(), 1));
    }

    void savedFileHoldsTheFrozenDesktopWithTheStrokesOnly()
    {
        const QString path = folder->filePath("annotated.png");
        QVERIFY(tavrin->saveAs(path));
        // A file with bytes in it may still be growing. The tool window's return is awaited as
        // well, so the file is read once the save is over.
        QVERIFY(waitUntil([&] { return fileReady(path) && tavrin->toolWindow().has_value(); }));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // These are the eight bytes that open a PNG file, so the check does not depend on the
        // file's name.
        QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n"));
        const QImage saved(path);
        QCOMPARE(saved.size(), session->screenSize());
        // No tool window, pen marker or dialog: the desktop as it was frozen, and the stroke.
        for (const QRect &region : awayFromTheStroke(saved.size()))
            QCOMPARE(differingPixels(saved.convertToFormat(QImage::Format_RGB32),
                         desktopPattern(saved.size()), region),
                0);
        QVERIFY(qGray(saved.pixel(500, 500)) < 30);
        QVERIFY(qGray(saved.pixel(350, 500)) < 30);
        // The dialog's folder history stays in memory: no settings file is written.
        const QString config = session->environment().value("XDG_CONFIG_HOME");
        // The settings path is taken from the session's environment, which is the one that counts
        // here, not that of the test process.
        QVERIFY(!QFileInfo::exists(config + "/QtProject.conf"));
    }

    // A save says where the file went and offers its folder, which opens in the desktop's file
    // manager once drawing mode has stepped aside; a copy says so too. Neither is in a file.
    void aSaveAndACopySayTheyWorked()
    {
        QCOMPARE(tavrin->stop(), 0);
        // The desktop's opener, as a stand-in that notes what it was asked to open.
        const QString opener = folder->filePath("xdg-open");
        QFile script(opener);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        tavrin = std::make_unique<TavrinProcess>(*session, true, QStringLiteral(TAVRIN_BINARY),
            QStringList { "PATH=" + folder->path() + ":" + qEnvironmentVariable("PATH") });
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
        // The desktop as init() left it, frozen.
        const QImage frozen = desktopPattern(session->screenSize(), 1);

        session->xdotool({ "key", "ctrl+c" });
        QVERIFY(
            waitUntil([&] { return resultNoticeArea(session->grabScreen(), frozen).isValid(); }));
        // Gone by itself after a while.
        QVERIFY(
            waitUntil([&] { return !resultNoticeArea(session->grabScreen(), frozen).isValid(); }));

        const QString path = folder->filePath("told.png");
        QVERIFY(tavrin->saveAs(path));
        QVERIFY(waitUntil([&] { return fileReady(path); }));
        QRect notice;
        QVERIFY(waitUntil([&] {
            notice = resultNoticeArea(session->grabScreen(), frozen);
            return notice.isValid();
        }));
        QCOMPARE(differingPixels(QImage(path).convertToFormat(QImage::Format_RGB32), frozen,
                     notice.adjusted(-10, -10, 10, 10)),
            0);
        // Its button, at its right end, opens the folder.
        const QPoint button(notice.right() - 40, notice.center().y());
        session->xdotool({ "mousemove", QString::number(button.x()), QString::number(button.y()),
            "click", "1" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        QVERIFY(waitUntil([&] {
            QFile opened(folder->filePath("opened"));
            return opened.open(QIODevice::ReadOnly)
                && opened.readAll() == QUrl::fromLocalFile(folder->path()).toString().toUtf8();
        }));
    }

    void jpgNameUnderTheJpgFilterStillHoldsPngBytes()
    {
        const QString path = folder->filePath("shot.jpg");
        // The name and the filter both ask for JPG here, yet the signature below must be that of
        // PNG.
        QVERIFY(tavrin->saveAs(path, 1));
        QVERIFY(waitUntil([&] { return fileReady(path); }));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n"));
    }

    void twoSavesInARowStartWithAnEmptyName()
    {
        const QString first = folder->filePath("first.png"),
                      second = folder->filePath("second.png");
        QVERIFY(tavrin->saveAs(first));
        QVERIFY(waitUntil([&] { return fileReady(first) && tavrin->toolWindow().has_value(); }));
        // Typed after the cursor without selecting: a name left over would be prefixed to it.
        tavrin->clickToolControl("按钮3");
        // Keys typed before the dialog has the keyboard would go to another window, so the typing
        // waits for it.
        QVERIFY(tavrin->waitForDialogWithKeys("保存的文件名"));
        // End puts the cursor behind any text already in the field. A leftover name would then
        // stand in front of the second path, and second.png would not appear where it is awaited.
        session->xdotool({ "key", "End" });
        session->xdotool({ "type", "--delay", "5", second });
        session->xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return fileReady(second); }));
    }

    void cancelWritesNothingAndShowsTheToolWindowAgain()
    {
        // An empty path makes the helper cancel the dialog instead of naming a file.
        QVERIFY(tavrin->saveAs(QString()));
        QVERIFY(waitUntil([&] { return tavrin->toolWindow().has_value(); }));
        QVERIFY(QDir(folder->path()).entryList(QDir::Files).isEmpty());
    }

    void unwritableNamesAreReported_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("folder that does not exist") << "missing/x.png";
        // The test creates "plain" as a regular file, so the system cannot walk through it as a
        // folder.
        QTest::newRow("path through a regular file") << "plain/x.png";
    }

    void unwritableNamesAreReported()
    {
        QFETCH(QString, relativePath);
        // Created for both rows, so the same final listing holds for each of them.
        QFile plain(folder->filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(tavrin->saveAs(folder->filePath(relativePath)));
        QVERIFY(waitUntil([&] { return tavrin->dialog("Tavrin").has_value(); }));
        // Return dismisses the message. The tool window may come back only with the message gone,
        // which is why both are awaited together.
        session->xdotool({ "key", "Return" });
        QVERIFY(waitUntil(
            [&] { return tavrin->toolWindow().has_value() && !tavrin->dialog("Tavrin"); }));
        // The failed save must leave no file of its own in the folder.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList { "plain" });
    }

    void aWriteThatFailsPartWayLeavesTheOldFileWhole()
    {
        const QString path = folder->filePath("keep.png");
        QFile old(path);
        // The old file is 100 bytes long, well under the limit set below, so its full contents can
        // be told from a partly written picture.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100, 'k'));
        old.close();
        // A file-size limit on the running program stops the write after 4 KiB.
        QVERIFY(session->run(
            "prlimit", { "--pid", QString::number(tavrin->pid()), "--fsize=4096:4096" }));
        // The limit has to be set first, since it acts on writes made after it. The picture is
        // expected to need more than 4096 bytes.
        QVERIFY(tavrin->saveAs(path));
        // The dialog asks before replacing the file.
        QVERIFY(waitUntil([&] {
            return session
                ->findWindow([](const X11Session::Window &w) {
                    // The question carries the same title and type as the save dialog behind it.
                    // The height under 250 is what tells the two apart.
                    return w.type == "DIALOG" && w.name == "保存的文件名"
                        && w.geometry.height() < 250;
                })
                .has_value();
        }));
        session->xdotool({ "key", "y" });
        QVERIFY(waitUntil([&] { return tavrin->dialog("Tavrin").has_value(); }));
        // By default the system ends a process that writes past its file-size limit with a signal.
        // The program must survive that and report a failed write instead.
        QVERIFY(tavrin->isRunning());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(100, 'k'));
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // also fail the test.
        QCOMPARE(
            QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList { "keep.png" });
    }

    void invertTwiceRestoresAndClearShowsThePicture()
    {
        const QImage before = session->grabScreen();
        // Left of where the pen marker was left beside the stroke's end.
        const QRect area(200, 300, 480, 300);
        // The first click inverts the picture and the next one must undo it, so the test waits for
        // each result before clicking again.
        tavrin->clickToolControl("按钮10");
        // The stroke was darker than 30, so its inverse is about 225 or more, and 220 leaves a
        // little room.
        QVERIFY(waitUntil([&] { return qGray(session->grabScreen().pixel(500, 500)) > 220; }));
        const QImage inverted = session->grabScreen();
        // Two points on the desktop and one on the stroke show that both are inverted. A red value
        // of 10, for example, must become 245.
        for (const QPoint p : { QPoint(250, 350), QPoint(700, 420), QPoint(500, 500) }) {
            QCOMPARE(qRed(inverted.pixel(p)), 255 - qRed(before.pixel(p)));
            QCOMPARE(qBlue(inverted.pixel(p)), 255 - qBlue(before.pixel(p)));
        }
        tavrin->clickToolControl("按钮10");
        QVERIFY(
            waitUntil([&] { return differingPixels(session->grabScreen(), before, area) == 0; }));

        // Clearing starts from an inverted picture, so the comparison below fails if either the
        // stroke or the inversion remains. It uses the first pattern, not the one now on the live
        // desktop.
        tavrin->clickToolControl("按钮10");
        QVERIFY(waitUntil([&] { return qGray(session->grabScreen().pixel(500, 500)) > 220; }));
        tavrin->clickToolControl("按钮1");
        QVERIFY(waitUntil([&] {
            return differingPixels(
                       session->grabScreen(), desktopPattern(session->screenSize()), area)
                == 0;
        }));
    }

    void theSaveDialogStaysAboveTheFrozenScreen()
    {
        tavrin->clickToolControl("按钮3");
        QVERIFY(waitUntil([&] { return tavrin->dialog("保存的文件名").has_value(); }));
        const QRect dialogArea = tavrin->dialog("保存的文件名")->geometry;
        // The click must land outside the dialog, so it goes to the side its centre is not on. A
        // dialog centred at x 700 gets the click at (150, 150), one centred at 600 gets it at
        // (1100, 150).
        const QPoint away = dialogArea.center().x() > 640 ? QPoint(150, 150) : QPoint(1100, 150);
        session->xdotool(
            { "mousemove", QString::number(away.x()), QString::number(away.y()), "click", "1" });
        // Given time to sink below the drawing window, it never does.
        QVERIFY(!waitUntil([&] { return !dialogAboveDrawingWindow("保存的文件名"); }, 1500));
        const QImage screen = session->grabScreen();
        // Stacking order alone does not prove that the dialog can be seen. More than half of its
        // pixels must differ from the desktop, so a 400 by 300 dialog needs over 60000.
        QVERIFY(differingPixels(screen, desktopPattern(session->screenSize()), dialogArea)
            > dialogArea.width() * dialogArea.height() / 2);
        // The keyboard is still the dialog's: Esc answers it.
        session->xdotool({ "key", "Escape" });
        QVERIFY(waitUntil([&] { return !tavrin->dialog("保存的文件名").has_value(); }));
        QVERIFY(waitUntil([&] { return tavrin->toolWindow().has_value(); }));
    }

    // After the dialog, the keys work at once: the keyboard is back with drawing mode.
    void keysWorkRightAfterTheSaveDialog_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("cancelled") << false;
        QTest::newRow("saved") << true;
    }

    void keysWorkRightAfterTheSaveDialog()
    {
        QFETCH(bool, saving);
        const QString path = folder->filePath("kept.png");
        QVERIFY(tavrin->saveAs(saving ? path : QString()));
        // Escape is sent further down. Were the dialog still open, it would take that key and
        // drawing mode would stay on.
        QVERIFY(waitUntil([&] { return !tavrin->dialog("保存的文件名").has_value(); }));
        if (saving)
            QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0; }));
        QVERIFY(tavrin->waitForDrawingMode(true));
        // Sent without a click first, so it works only if the keyboard has already returned to
        // drawing mode.
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    // Drawing mode switched off from the tray while the save's question is open: once it is
    // answered, no window of drawing mode comes back.
    void aTrayClickDuringTheSaveLeavesNothingShownOnceAnswered()
    {
        tavrin->clickToolControl("按钮3");
        QVERIFY(waitUntil([&] { return tavrin->dialog("保存的文件名").has_value(); }));
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(false));
        const auto question = tavrin->dialog("保存的文件名");
        QVERIFY(question.has_value());
        // A click 12 pixels inside the top-left corner gives the dialog the keyboard, and the
        // focus is awaited so that Escape reaches it.
        const QPoint inside = question->geometry.topLeft() + QPoint(12, 12);
        session->xdotool({ "mousemove", QString::number(inside.x()), QString::number(inside.y()),
            "click", "1" });
        QVERIFY(waitUntil([&] { return session->inputFocus() == question->id; }));
        session->xdotool({ "key", "Escape" });
        QVERIFY(waitUntil([&] { return !tavrin->dialog("保存的文件名").has_value(); }));
        // Nothing to wait for but time: whatever would show again would within this while.
        QVERIFY(!waitUntil(
            [&] { return tavrin->toolWindow() || tavrin->toolStrip() || tavrin->drawingWindow(); },
            1500));
        // Switching on again shows that the program still answers and that the interrupted save
        // has not left drawing mode stuck.
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(true));
    }

    void theTrayWorksWhileTheColourDialogIsOpen()
    {
        QVERIFY(tavrin->openColourDialog());

        tavrin->clickTray(3);
        const auto trayMenu = [&] {
            return session->findWindow([&](const X11Session::Window &w) {
                // The menu is known by its window class, by bypassing the window manager, by being
                // over 40 pixels high and by ending within 200 pixels of the screen's bottom edge.
                return w.className.compare("tavrin", Qt::CaseInsensitive) == 0 && w.overrideRedirect
                    && w.geometry.height() > 40
                    && w.geometry.bottom() >= session->screenSize().height() - 200;
            });
        };
        QVERIFY(waitUntil([&] { return trayMenu().has_value(); }));
        // The menu must be gone before the next tray click, or that click could merely close it.
        session->xdotool({ "key", "Escape" });
        QVERIFY(waitUntil([&] { return !trayMenu().has_value(); }));
        tavrin->clickTray(1);
        QVERIFY(tavrin->waitForDrawingMode(false));
    }

    void aFullDiskIsToldAndTheOldFileKept()
    {
        const QString mountPoint = folder->filePath("small-disk");
        QVERIFY(QDir().mkdir(mountPoint));
        if (!session->run("mount", { "-t", "tmpfs", "-o", "size=64k", "tavrin-test", mountPoint }))
            QSKIP("A small tmpfs cannot be mounted here (it takes root and a mount namespace).");
        // Unmounts on every way out, including a failed check that returns early. The files
        // declared below are destroyed before this guard, so they are closed by then; an open one
        // would keep the disk busy. The folder can be deleted only after the unmount.
        const auto unmount = qScopeGuard([&] { session->run("umount", { mountPoint }); });
        const QString path = mountPoint + "/keep.png";
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100, 'k'));
        old.close();

        QVERIFY(tavrin->saveAs(path));
        QVERIFY(answerUntilMessage());
        // The message window looks the same for other errors, so the reason is checked in the
        // error output.
        QVERIFY(waitUntil([&] { return tavrin->errorOutput().contains("磁盘已满"); }));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(100, 'k'));
        QCOMPARE(
            QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), QStringList { "keep.png" });
        session->xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return tavrin->toolWindow().has_value(); }));
    }

    void aFifoIsNotReplaced()
    {
        const QString path = folder->filePath("pipe.png");
        // Opening a pipe for writing can block until someone reads it, and renaming a finished
        // file over it would destroy it. The save must do neither.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY(tavrin->saveAs(path));
        QVERIFY(answerUntilMessage());
        QVERIFY(waitUntil([&] { return tavrin->errorOutput().contains("管道"); }));
        struct stat info
        {
        };
        // lstat looks at the name itself and does not follow a link, so it shows what now stands
        // at the path.
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        session->xdotool({ "key", "Return" });
        QVERIFY(waitUntil([&] { return tavrin->toolWindow().has_value(); }));
    }

private:
    // Says yes once to the question whether to replace the file, if the dialog asks it, and
    // waits for the program's message. Once: each press of a button's key starts its click
    // anew, and presses in a row faster than the click takes would never let it finish.
    bool answerUntilMessage()
    {
        bool answered = false;
        return waitUntil([&] {
            // Checked first, so a save that fails without asking about replacement also ends the
            // wait.
            if (tavrin->dialog("Tavrin"))
                return true;
            const auto question = session->findWindow([](const X11Session::Window &w) {
                return w.type == "DIALOG" && w.name == "保存的文件名" && w.geometry.height() < 250;
            });
            // The key is sent only once the question has the keyboard. If sending fails, answered
            // stays false and the next poll tries again.
            if (question && !answered && session->inputFocus() == question->id)
                answered = session->xdotool({ "key", "y" });
            return false;
        });
    }

    // Relies on the window list running from bottom to top, so the larger index is the higher
    // window. If either window is missing the result is false, which a caller waiting for the
    // dialog to sink takes as a failure.
    bool dialogAboveDrawingWindow(const QString &title) const
    {
        const auto all = session->windows();
        const auto index = [&](const std::function<bool(const X11Session::Window &)> &match) {
            // Searches from the top down, so of several matches the highest window is used.
            for (int i = all.size() - 1; i >= 0; --i) {
                if (match(all[i]))
                    return i;
            }
            return -1;
        };
        const int dialog = index(
            [&](const X11Session::Window &w) { return w.type == "DIALOG" && w.name == title; });
        const int drawing = index([&](const X11Session::Window &w) {
            // Message windows have the same title, so the width of the whole screen is needed to
            // pick the drawing window.
            return w.name == "Tavrin" && w.geometry.width() >= session->screenSize().width();
        });
        return dialog >= 0 && drawing >= 0 && dialog > drawing;
    }

    std::unique_ptr<QTemporaryDir> folder;
};

QTEST_MAIN(PictureCommandsTest)
#include "test_picture_commands.moc"
