// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 grab against the toolkit's, on a real X server. The test runs itself twice inside
// private servers: one that offers shared memory and one that does not.
#include "ExternalPrograms.h"
#include "TavrinProcess.h"
#include "capture/QtScreenGrab.h"
#include "capture/ScreenCapture.h"
#include "platform/Platform.h"
#include "platform/x11/X11ShmGrab.h"

#include <QApplication>
#include <QtTest>

class X11CaptureTest : public QObject
{
    Q_OBJECT
private slots:
    void sharedMemoryGrabShowsWhatTheToolkitSees()
    {
        if (!withSharedMemory())
            QSKIP("this server offers no shared memory");
        X11ShmGrab shm;
        const ScreenPicture fast = shm.grab();
        QVERIFY2(!fast.isEmpty(), qPrintable(fast.whyEmpty()));
        const ScreenPicture plain = QtScreenGrab().grab();
        // QImage equality also compares the pixel format, so the toolkit's picture is converted
        // first. The shared-memory picture gets no conversion and must therefore already be RGB32.
        QCOMPARE(fast.image(), plain.image().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(fast.image(), desktopPattern(fast.image().size()));
    }

    // Held by the server, the picture is the screen as it was when it was taken, whatever the
    // screen shows later, and reads back whole across its bands.
    void aHeldPictureIsTheScreenAsItWasWhenHeld()
    {
        if (!withSharedMemory())
            QSKIP("this server offers no shared memory");
        X11ShmGrab shm;
        QSignalSpy finished(&shm, &CaptureBackend::finished);
        shm.startHeld();
        QCOMPARE(finished.size(), 1);
        const ScreenPicture held = finished.first().first().value<ScreenPicture>();
        QVERIFY(held.isHeld());
        // The other clients were held back for the copy: they go on now.
        held.heldScreen()->resume();
        paintRoot(Qt::red);
        const ScreenPicture read = held.heldScreen()->read();
        QVERIFY2(!read.isEmpty(), qPrintable(read.whyEmpty()));
        QVERIFY(read.image().sizeInBytes() > 2 * 1024 * 1024);
        QCOMPARE(read.image(), desktopPattern(read.image().size()));
        QCOMPARE(QColor(shm.grab().image().pixel(5, 5)), QColor(Qt::red));
    }

    void aPictureInUseIsNeverOverwritten()
    {
        if (!withSharedMemory())
            QSKIP("this server offers no shared memory");
        X11ShmGrab shm;
        const ScreenPicture held = shm.grab();
        // copy() makes separate pixels. A plain QImage assignment would share the buffer with the
        // held picture and change along with it, hiding an overwrite.
        const QImage before = held.image().copy();
        paintRoot(Qt::red);
        const ScreenPicture next = shm.grab();
        QCOMPARE(held.image(), before);
        // The red pixel shows that the second grab is fresh; without this check, a grab that
        // simply returned the old picture could pass the comparison above.
        QCOMPARE(QColor(next.image().pixel(5, 5)), QColor(Qt::red));
        QVERIFY(held.image().constBits() != next.image().constBits());
    }

    void withoutSharedMemoryTheToolkitsGrabStandsIn()
    {
        if (withSharedMemory())
            QSKIP("this server offers shared memory");
        const ScreenPicture fast = X11ShmGrab().grab();
        QVERIFY(fast.isEmpty());
        QVERIFY(fast.whyEmpty().contains("shared memory"));
        ScreenCapture capture(Platform::detect()->captureBackends());
        QSignalSpy taken(&capture, &ScreenCapture::pictureTaken);
        capture.request();
        QVERIFY(!taken.isEmpty() || taken.wait(5000));
        const ScreenPicture picture = taken.first().first().value<ScreenPicture>();
        QVERIFY2(!picture.isEmpty(), qPrintable(picture.whyEmpty()));
        QCOMPARE(picture.image().convertToFormat(QImage::Format_RGB32),
            desktopPattern(picture.image().size()));
        // Nor is a picture held by a server that cannot give its pixels back.
        capture.request(true);
        QVERIFY(taken.size() > 1 || taken.wait(5000));
        const ScreenPicture asHeld = taken.last().first().value<ScreenPicture>();
        QVERIFY(!asHeld.isHeld() && !asHeld.isEmpty());
    }

private:
    static bool withSharedMemory() { return qEnvironmentVariable("TAVRIN_TEST_SHM") == "1"; }
    static void paintRoot(Qt::GlobalColor colour)
    {
        // execute() waits until xsetroot has ended, so the next grab comes after the repaint
        // request. QColor::name() gives the "#rrggbb" form, "#ff0000" for red.
        QProcess::execute(
            ExternalPrograms::require("xsetroot"), { "-solid", QColor(colour).name() });
    }
};

int main(int argc, char *argv[])
{
    // Only the presence of the variable marks the inner process, since its value may be "0".
    // Without this branch each inner run would start servers of its own, without end.
    if (qEnvironmentVariableIsSet("TAVRIN_TEST_SHM")) {
        QApplication app(argc, argv);
        X11CaptureTest test;
        return QTest::qExec(&test, argc, argv);
    }
    // Outside: a server with shared memory and one without, the test inside each.
    QGuiApplication app(argc, argv);
    int failures = 0;
    for (const bool shm : { true, false }) {
        X11Session::Options options;
        options.windowManager = false;
        options.tray = false;
        // These arguments make the X server start with its shared memory extension switched off.
        if (!shm)
            options.serverArguments = QStringList { "-extension", "MIT-SHM" };
        X11Session session(options);
        if (!session.isReady()) {
            std::fprintf(stderr, "%s\n", qPrintable(session.error()));
            return 1;
        }
        session.setDesktop(desktopPattern(session.screenSize()));
        QProcess inside;
        QProcessEnvironment env = session.environment();
        env.insert("TAVRIN_TEST_SHM", shm ? "1" : "0");
        inside.setProcessEnvironment(env);
        inside.setProcessChannelMode(QProcess::ForwardedChannels);
        // mid(1) drops the program name, so test names and options given outside reach both inner
        // runs.
        inside.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        inside.waitForFinished(300000);
        // qExec returns the number of failed tests and does not count skipped ones, so the skips
        // expected in each server add nothing to the sum.
        failures += inside.exitCode();
    }
    return failures;
}

#include "test_x11_capture.moc"
