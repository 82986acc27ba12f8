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
                 "share/applications/org.example.Tavrin.desktop",
                 "share/metainfo/org.example.Tavrin.metainfo.xml",
                 "share/icons/hicolor/scalable/apps/tavrin.svg", "share/man/man1/tavrin.1.gz",
                 "share/doc/tavrin/README.md", "share/doc/tavrin/copyright",
                 "share/doc/tavrin/changelog.gz" })
            QVERIFY2(QFileInfo::exists(prefix.filePath(file)), file);
        QVERIFY(run("desktop-file-validate",
            { prefix.filePath("share/applications/org.example.Tavrin.desktop") }));
        QVERIFY(run("appstreamcli",
            { "validate", "--no-net",
                prefix.filePath("share/metainfo/org.example.Tavrin.metainfo.xml") }));
        // The icon at every size a panel, a menu or a software centre asks for.
        for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
            // Both %1 marks take the same number: 16 gives hicolor/16x16/apps/tavrin.png.
            const QString path = prefix.filePath(
                QStringLiteral("share/icons/hicolor/%1x%1/apps/tavrin.png").arg(size));
            const QImage icon(path);
            // A missing or unreadable file loads as a null image of size 0x0, so it fails here
            // too.
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(!icon.hasAlphaChannel());
        }
        QFile svg(prefix.filePath("share/icons/hicolor/scalable/apps/tavrin.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
        // The manual page reads, and it names every option.
        QByteArray manual;
        QVERIFY(run("man", { "-l", prefix.filePath("share/man/man1/tavrin.1.gz") }, &manual));
        for (const char *option : { "--toggle", "--on", "--off", "--quit", "--help", "--version" })
            QVERIFY2(manual.contains(option), option);

        // Uninstalling takes away every file of that installation, and the program's own folders.
        QVERIFY(run("cmake", { "--build", BUILD_DIR, "--target", "uninstall" }));
        // System also lists broken symbolic links, and Hidden lists dot files. Directories are not
        // listed, hence the two separate checks below.
        QDirIterator left(
            prefix.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList files;
        while (left.hasNext())
            files << left.next();
        QVERIFY2(files.isEmpty(), qPrintable(files.join(' ')));
        QVERIFY(!QFileInfo::exists(prefix.filePath("libexec/tavrin")));
        QVERIFY(!QFileInfo::exists(prefix.filePath("share/doc/tavrin")));
    }

    void packageInstallsAndStartsIntoTheTray()
    {
        QTemporaryDir output, root;
        QVERIFY(run("cpack",
            { "-B", output.path(), "--config", QString(BUILD_DIR) + "/CPackConfig.cmake" }));
        const QStringList packages = QDir(output.path()).entryList({ "tavrin_*.deb" });
        // A failed compare leaves the test, so first() below never meets an empty list.
        QCOMPARE(packages.size(), 1);
        const QString deb = output.filePath(packages.first());
        QByteArray depends;
        QVERIFY(run("dpkg-deb", { "-f", deb, "Depends" }, &depends));
        // Qt loads its platform plugin at run time, so the program's linked libraries do not
        // reveal that dependency; the package has to name it.
        QVERIFY2(depends.contains("libqt6widgets6") && depends.contains("qt6-qpa-plugins"),
            depends.constData());
        // As a distribution's archive checks a package: no error, no warning.
        QByteArray findings;
        QVERIFY2(
            run("lintian", { "--fail-on", "error,warning", deb }, &findings), findings.constData());
        // This only unpacks the files: it needs no root rights, runs no maintainer scripts and
        // registers nothing with the system.
        QVERIFY(run("dpkg-deb", { "-x", deb, root.path() }));

        // Declared before tavrin, so it is destroyed after it: the program never outlives the
        // display it runs on.
        X11Session session;
        QVERIFY2(session.isReady(), qPrintable(session.error()));
        TavrinProcess tavrin(session, true, root.filePath("usr/bin/tavrin"));
        QVERIFY(tavrin.trayIcon().isValid());
        tavrin.chooseTrayMenuItem(3);
        QCOMPARE(tavrin.waitForExit(), 0);
    }

private:
    // True only if the program started, ended within the time limit and returned 0. Callers that
    // pass output get its standard output alone; errors go to the test log.
    static bool run(
        const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.start(ExternalPrograms::require(program), arguments);
        // Five minutes, in milliseconds. A program that never started also ends here, with output
        // left untouched.
        if (!process.waitForFinished(300000))
            return false;
        // Filled before the exit code is judged, so a caller can show what a failed tool printed,
        // as with lintian's findings.
        if (output)
            *output = process.readAllStandardOutput();
        if (process.exitCode() != 0)
            qWarning() << program << process.readAllStandardError();
        // The exit code means nothing after a crash, so a normal exit is required as well.
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

QTEST_MAIN(InstallTest)
#include "test_install.moc"
