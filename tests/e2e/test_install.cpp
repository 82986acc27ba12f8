// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExternalPrograms.h"
#include "TavrinProcess.h"

#include <QtTest>

// The installed program: files in their places, a valid desktop entry, and a Debian package whose
// binary starts into the tray.
class InstallTest : public QObject
{
    Q_OBJECT
private slots:
    void installPutsEveryFileInPlace()
    {
        QTemporaryDir prefix;
        QVERIFY(run("cmake", { "--install", BUILD_DIR, "--prefix", prefix.path() }));
        for (const char *file : { "bin/tavrin", "libexec/tavrin/tavrin-app",
                 "share/applications/tavrin.desktop", "share/icons/hicolor/32x32/apps/tavrin.png",
                 "share/icons/hicolor/scalable/apps/tavrin.svg", "share/man/man1/tavrin.1" })
            QVERIFY2(QFileInfo::exists(prefix.filePath(file)), file);
        QVERIFY(
            run("desktop-file-validate", { prefix.filePath("share/applications/tavrin.desktop") }));
        const QImage icon(prefix.filePath("share/icons/hicolor/32x32/apps/tavrin.png"));
        QCOMPARE(icon.size(), QSize(32, 32));
        QVERIFY(!icon.hasAlphaChannel());
        QFile svg(prefix.filePath("share/icons/hicolor/scalable/apps/tavrin.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }

    void packageInstallsAndStartsIntoTheTray()
    {
        QTemporaryDir output, root;
        QVERIFY(run("cpack",
            { "-B", output.path(), "--config", QString(BUILD_DIR) + "/CPackConfig.cmake" }));
        const QStringList packages = QDir(output.path()).entryList({ "tavrin_*.deb" });
        QCOMPARE(packages.size(), 1);
        const QString deb = output.filePath(packages.first());
        QByteArray depends;
        QVERIFY(run("dpkg-deb", { "-f", deb, "Depends" }, &depends));
        QVERIFY2(depends.contains("libqt6widgets6") && depends.contains("qt6-qpa-plugins"),
            depends.constData());
        QVERIFY(run("dpkg-deb", { "-x", deb, root.path() }));

        X11Session session;
        QVERIFY2(session.isReady(), qPrintable(session.error()));
        TavrinProcess tavrin(session, true, root.filePath("usr/bin/tavrin"));
        QVERIFY(tavrin.trayIcon().isValid());
        tavrin.chooseTrayMenuItem(3);
        QCOMPARE(tavrin.waitForExit(), 0);
    }

private:
    static bool run(
        const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.start(ExternalPrograms::require(program), arguments);
        if (!process.waitForFinished(300000))
            return false;
        if (output)
            *output = process.readAllStandardOutput();
        if (process.exitCode() != 0)
            qWarning() << program << process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

QTEST_MAIN(InstallTest)
#include "test_install.moc"
