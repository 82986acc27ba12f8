// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckedProcess.h"
#include "X11Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

const QString wine = QStringLiteral("/usr/lib/wine/wine64");
// Wine's virtual desktop inside the X screen, its task bar along the bottom with the tray at its
// right end.
const QSize desktopSize(1200, 760);
const QRect trayArea(1100, 741, 99, 18);
const QRect toolWindowArea(10, 10, 290, 115);
// The test desktop's leftmost band, before and after it changes.
const QRgb firstBand = qRgb(40, 90, 160);
const QRgb firstBandChanged = qRgb(200, 120, 40);

bool dark(QRgb pixel)
{
    return qGray(pixel) < 60;
}

int differing(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

// The Windows program under Wine, in Wine's virtual desktop (whose task bar hosts its tray
// icon), on a private X server and a Wine prefix of the test's own: the tray, the freeze, a
// stroke, a save, a second start and 退出, judged on the screen's pixels and the saved file.
class WindowsProgramTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString build = qEnvironmentVariable("TAVRIN_WINDOWS_BUILD");
        if (build.isEmpty() || !QFileInfo::exists(build + "/Tavrin/tavrin.exe")) {
            if (qEnvironmentVariableIsSet("TAVRIN_REQUIRE_WINDOWS"))
                QFAIL("no Windows build: make windows makes it");
            QSKIP("no Windows build (make windows makes it)");
        }
        QVERIFY2(QFileInfo(wine).isExecutable(), "wine64 is not installed (package wine64)");
        X11Session::Options options;
        options.windowManager = false;
        options.tray = false;
        session = std::make_unique<X11Session>(options);
        QVERIFY2(session->isReady(), qPrintable(session->error()));
        QVERIFY(prefix.isValid() && program.isValid());
        // A copy of its own: a running program's files are never written over.
        QVERIFY(copyFolder(build + "/Tavrin", program.path()));
        QVERIFY(
            QFile::copy(build + "/desktop_pattern.exe", program.filePath("desktop_pattern.exe")));
        environment = session->environment();
        environment.insert("WINEPREFIX", prefix.path());
        environment.insert("WINEDEBUG", "-all");
        environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
        QCOMPARE(runWine({ "wineboot", "-i" }), 0);
        // Every program of the prefix in one virtual desktop of this size.
        QCOMPARE(runWine({ "reg", "add", "HKCU\\Software\\Wine\\Explorer", "/v", "Desktop", "/d",
                     "Default", "/f" }),
            0);
        QCOMPARE(
            runWine({ "reg", "add", "HKCU\\Software\\Wine\\Explorer\\Desktops", "/v", "Default",
                "/d", QStringLiteral("%1x%2").arg(desktopSize.width()).arg(desktopSize.height()),
                "/f" }),
            0);
        pattern = std::make_unique<CheckedProcess>(
            QStringList { wine, windowsPath("desktop_pattern.exe") }, environment);
        QVERIFY2(waitUntil([&] { return session->grabScreen().pixel(75, 400) == firstBand; }),
            "the test desktop did not show");
    }

    void cleanupTestCase()
    {
        if (pattern)
            pattern->stop();
        QProcess server;
        server.setProcessEnvironment(environment);
        server.start("/usr/lib/wine/wineserver", { "-k" });
        server.waitForFinished(10000);
    }

    void theWholeFlow()
    {
        CheckedProcess tavrin(QStringList { wine, windowsPath("tavrin.exe") }, environment);
        // The tray icon: something other than the bare task bar at the tray's end.
        QPoint icon;
        QVERIFY2(waitUntil(
                     [&] {
                         icon = iconIn(session->grabScreen());
                         return !icon.isNull();
                     },
                     30000),
            "no tray icon in Wine's task bar");
        const QImage desktop = session->grabScreen();
        session->xdotool(
            { "mousemove", QString::number(icon.x()), QString::number(icon.y()), "click", "1" });
        QVERIFY2(waitUntil([&] {
            return differing(session->grabScreen(), desktop, toolWindowArea) > 2000;
        }),
            "the tool window did not show");

        // Frozen: the desktop changes under the drawing window, the screen does not.
        // Away from the tool window and the first switch-on's hint at the bottom.
        const QRect open(500, 200, 600, 250);
        QFile next(program.filePath("next"));
        QVERIFY(next.open(QIODevice::WriteOnly));
        next.close();
        QVERIFY(waitUntil([&] { return QFileInfo::exists(program.filePath("painted")); }));
        QCOMPARE(differing(session->grabScreen(), desktop, open), 0);

        // A drag draws.
        session->xdotool({ "mousemove", "400", "300", "mousedown", "1", "mousemove", "500", "320",
            "mousemove", "600", "340", "mousemove", "700", "360", "mouseup", "1", "mousemove",
            "900", "600" });
        QVERIFY2(waitUntil([&] { return dark(session->grabScreen().pixel(550, 330)); }),
            "no stroke where the pointer was dragged");

        // Ctrl+S: exactly the typed name, the stroke in it, no tool window.
        QTemporaryDir saves;
        const QString saved = saves.filePath("stroke.png");
        session->xdotool({ "key", "ctrl+s" });
        QVERIFY(waitUntil([&] {
            return differing(session->grabScreen(), desktop, QRect(300, 200, 600, 300)) > 20000;
        }));
        session->xdotool({ "key", "ctrl+a" });
        session->xdotool({ "type", "--delay", "20", windowsPathOf(saved) });
        session->xdotool({ "key", "Return" });
        QVERIFY2(waitUntil([&] { return QFileInfo(saved).size() > 0; }),
            qPrintable("nothing saved as " + saved));
        QVERIFY(waitUntil([&] { return QDir(saves.path()).entryList(QDir::Files).size() == 1; }));
        QCOMPARE(QDir(saves.path()).entryList(QDir::Files), QStringList { "stroke.png" });
        QImage picture;
        QVERIFY(waitUntil([&] { return picture.load(saved, "PNG"); }));
        QCOMPARE(picture.size(), desktopSize);
        QVERIFY(dark(picture.pixel(550, 330)));
        QCOMPARE(
            differing(picture.convertToFormat(QImage::Format_RGB32), desktop, toolWindowArea), 0);

        // A second start switches drawing mode off: the changed desktop shows.
        CheckedProcess second(QStringList { wine, windowsPath("tavrin.exe") }, environment);
        const int secondExit = second.waitForExit(40000);
        QVERIFY2(secondExit == 0,
            qPrintable(QStringLiteral("a second start ended with %1: %2")
                           .arg(secondExit)
                           .arg(second.errorOutput())));
        QVERIFY2(waitUntil([&] {
            const QImage screen = session->grabScreen();
            return differing(screen, desktop, open) > 10000
                && screen.pixel(75, 60) == firstBandChanged;
        }),
            "a second start did not switch drawing mode off");
        // Another start switches it on again, and the program's own key off.
        CheckedProcess third(QStringList { wine, windowsPath("tavrin.exe") }, environment);
        QCOMPARE(third.waitForExit(40000), 0);
        QVERIFY(waitUntil([&] { return session->grabScreen().pixel(75, 60) != firstBandChanged; }));
        session->xdotool({ "mousemove", "600", "300", "key", "super+alt+d" });
        QVERIFY2(waitUntil([&] { return session->grabScreen().pixel(75, 60) == firstBandChanged; }),
            "Win+Alt+D did not switch drawing mode off");

        // The tray menu's 退出, its last item, ends the program with status 0.
        const QImage beforeMenu = session->grabScreen();
        session->xdotool(
            { "mousemove", QString::number(icon.x()), QString::number(icon.y()), "click", "3" });
        QRect menu;
        QVERIFY2(waitUntil([&] {
            menu = changedIn(session->grabScreen(), beforeMenu, QRect(500, 300, 699, 440));
            return menu.width() > 40 && menu.height() > 40;
        }),
            "no tray menu");
        session->xdotool({ "mousemove", QString::number(menu.center().x()),
            QString::number(menu.bottom() - 8), "click", "1" });
        QCOMPARE(tavrin.waitForExit(20000), 0);
    }

    // The Windows session ends (signing out, shutting down): the program goes by itself, cleanly,
    // its tray icon with it. Last: the session does not come back.
    void theSessionsEndEndsItCleanly()
    {
        CheckedProcess tavrin(QStringList { wine, windowsPath("tavrin.exe") }, environment);
        QVERIFY2(waitUntil([&] { return !iconIn(session->grabScreen()).isNull(); }, 30000),
            "no tray icon in Wine's task bar");
        QProcess ending;
        ending.setProcessEnvironment(environment);
        ending.start(wine, { "wineboot", "--end-session", "--shutdown" });
        QVERIFY(ending.waitForFinished(60000));
        QCOMPARE(tavrin.waitForExit(30000), 0);
    }

private:
    int runWine(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(wine, arguments);
        if (!process.waitForFinished(120000))
            return -1;
        QProcess server;
        server.setProcessEnvironment(environment);
        server.start("/usr/lib/wine/wineserver", { "-w" });
        server.waitForFinished(60000);
        return process.exitCode();
    }
    QString windowsPath(const QString &name) const { return windowsPathOf(program.filePath(name)); }
    static QString windowsPathOf(const QString &path)
    {
        return "Z:" + QDir::toNativeSeparators(path).replace('/', '\\');
    }
    static bool copyFolder(const QString &from, const QString &to)
    {
        QDir source(from);
        for (const QFileInfo &entry :
            source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = QDir(to).filePath(entry.fileName());
            if (entry.isDir()) {
                if (!QDir().mkpath(target) || !copyFolder(entry.filePath(), target))
                    return false;
            } else if (!QFile::copy(entry.filePath(), target)) {
                return false;
            }
        }
        return true;
    }
    // Where the two pictures differ within the area.
    static QRect changedIn(const QImage &now, const QImage &before, const QRect &area)
    {
        QRect changed;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (now.pixel(x, y) != before.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        return changed;
    }
    // The middle of the rightmost thing on the task bar, which is the tray's newest icon.
    static QPoint iconIn(const QImage &now)
    {
        const int row = trayArea.center().y();
        const QRgb bar = now.pixel(trayArea.left() - 200, row);
        int right = -1, left = -1;
        for (int x = trayArea.right(); x >= trayArea.left(); --x) {
            const bool icon = now.pixel(x, row) != bar;
            if (icon && right < 0)
                right = x;
            if (!icon && right >= 0 && right - x > 12) {
                left = x + 1;
                break;
            }
        }
        return right < 0 || left < 0 ? QPoint() : QPoint((left + right) / 2, row);
    }

    std::unique_ptr<X11Session> session;
    QTemporaryDir prefix;
    QTemporaryDir program;
    QProcessEnvironment environment;
    std::unique_ptr<CheckedProcess> pattern;
};

QTEST_MAIN(WindowsProgramTest)
#include "test_windows.moc"
