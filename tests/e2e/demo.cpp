// SPDX-License-Identifier: GPL-3.0-or-later
// A guided tour of Tavrin on a virtual screen: each step is done with real clicks and drags and
// leaves a screenshot in the folder given on the command line.
#include "TavrinProcess.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Paints the made-up desktop that the tour draws on. The window positions are fixed pixels: the
// two reach to x 1140 and y 500, so they fit the session's default 1280 by 800 screen, and a
// smaller size would cut them off. Drawing text needs the QGuiApplication to exist already.
QImage sampleDesktop(QSize size)
{
    QImage desktop(size, QImage::Format_RGB32);
    QPainter painter(&desktop);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(36, 72, 120));
    sky.setColorAt(1, QColor(120, 170, 200));
    painter.fillRect(desktop.rect(), sky);
    const auto window = [&](QRect area, const QString &title, const QStringList &lines) {
        painter.fillRect(area, QColor(250, 250, 247));
        painter.fillRect(QRect(area.topLeft(), QSize(area.width(), 26)), QColor(60, 64, 72));
        painter.setPen(Qt::white);
        painter.drawText(area.adjusted(10, 4, 0, 0), title);
        painter.setPen(QColor(30, 30, 30));
        // The point given to drawText is the text's baseline: in the window at y 120 the four
        // lines sit at 176, 200, 224 and 248, below the 26 pixel title bar.
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(area.topLeft() + QPoint(16, 56 + i * 24), lines.at(i));
    };
    window(QRect(140, 120, 520, 300), "quarterly-report.txt",
        { "Revenue grew 12% over the quarter.", "Support tickets fell by a third.",
            "Next: ship the new onboarding flow.", "Owner: platform team" });
    window(QRect(700, 260, 440, 240), "build log",
        { "[ 98%] Linking CXX executable app", "[100%] Built target app", "All 42 tests passed." });
    return desktop;
}

class Tour
{
public:
    // The session is kept by reference and must outlive the tour; the folder is the tour's own
    // copy.
    Tour(X11Session &session, QString folder) : m_session(session), m_folder(std::move(folder)) { }

    void shot(const QString &name, const QString &caption)
    {
        // The counter goes up before use and is padded to two digits, so the first shot is
        // "01-tray.png" and the files sort in tour order. The screen is grabbed at once: callers
        // wait for the state they want to show first.
        const QString path = QDir(m_folder).filePath(
            QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QChar('0')).arg(name));
        m_session.grabScreen().save(path);
        std::printf("%s  %s\n", qPrintable(path), qPrintable(caption));
    }

private:
    X11Session &m_session;
    QString m_folder;
    int m_step = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    // Line buffering lets each caption come out as its step ends, even when the output goes to a
    // pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Must be set before the QGuiApplication is constructed, which is when Qt picks its platform;
    // the demo itself then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("demo");
    QDir().mkpath(folder);

    X11Session session;
    if (!session.isReady()) {
        std::fprintf(stderr, "tavrin-demo: %s\n", qPrintable(session.error()));
        return 1;
    }
    session.setDesktop(sampleDesktop(session.screenSize()));
    // Declared after the session, so it is destroyed before the X server ends.
    TavrinProcess tavrin(session);
    if (!tavrin.trayIcon().isValid()) {
        std::fprintf(stderr, "tavrin-demo: Tavrin's icon did not appear in the tray\n");
        return 1;
    }
    Tour tour(session, folder);
    tour.shot("tray", "Tavrin waits in the tray (bottom right).");

    tavrin.clickTray(3);
    // The menu is recognised by its kind, not its title: a window the window manager does not
    // handle, more than 40 pixels high.
    waitUntil([&] {
        return session
            .findWindow([](const X11Session::Window &w) {
                return w.overrideRedirect && w.geometry.height() > 40;
            })
            .has_value();
    });
    tour.shot("tray-menu", "A right click opens the tray menu.");
    session.xdotool({ "key", "Escape" });

    tavrin.clickTray(1);
    tavrin.waitForDrawingMode(true);
    tour.shot("frozen", "A left click freezes the screen; the tool window floats at the top left.");

    // The strokes run below the sample windows, over plain background: this one stays at y 458 to
    // 470, while the report window ends at 420.
    tavrin.drag(
        { { 180, 470 }, { 182, 470 }, { 260, 462 }, { 380, 458 }, { 520, 466 }, { 640, 470 } });
    tavrin.choosePaletteColour(4);
    tavrin.drag(
        { { 720, 540 }, { 722, 540 }, { 800, 580 }, { 900, 600 }, { 1020, 590 }, { 1120, 540 } });
    // The click comes first so that the End key goes to the slider; the third stroke then shows
    // another width.
    tavrin.clickToolControl("滑块条1");
    session.xdotool({ "key", "End" });
    tavrin.choosePaletteColour(6);
    tavrin.drag({ { 300, 640 }, { 302, 640 }, { 420, 700 }, { 540, 640 }, { 660, 700 } });
    session.xdotool({ "mousemove", "900", "200" });
    tour.shot("strokes", "Drag to draw; the slider sets the width, the colour button the colour.");

    const QImage beforeInvert = session.grabScreen();
    tavrin.clickToolControl("按钮10");
    // This point lies in the report window's blank body, below its text, so its colour (250, 250,
    // 247) turns into (5, 5, 8) when inverted.
    waitUntil([&] { return session.grabScreen().pixel(400, 300) != beforeInvert.pixel(400, 300); });
    tour.shot("inverted", "反  象 shows the colour negative; a second click restores it.");
    tavrin.clickToolControl("按钮10");

    QTemporaryDir saves;
    tavrin.clickToolControl("按钮3");
    tavrin.waitForDialogWithKeys("保存的文件名");
    tour.shot("save-dialog", "保存写字图片 asks for a file name; the picture is saved as PNG.");
    // The path is typed into another process, so it is made absolute and does not depend on that
    // program's working directory.
    const QString saved = QDir(folder).absoluteFilePath("saved-picture.png");
    // With an earlier run's file gone, a size above 0 proves that this run saved.
    QFile::remove(saved);
    session.xdotool({ "type", "--delay", "5", saved });
    session.xdotool({ "key", "Return" });
    // A missing file has size 0, so polling can start before it exists. The tool window must be
    // back too, as the next step clicks in it.
    waitUntil([&] { return QFile(saved).size() > 0 && tavrin.toolWindow().has_value(); });
    std::printf(
        "%s  The saved file: the frozen screen with the strokes, without Tavrin's windows.\n",
        qPrintable(saved));

    tavrin.clickToolControl("按钮1");
    tour.shot("cleared", "清空重写 wipes the strokes; the frozen picture stays.");

    tavrin.clickToolControl("透明标签1");
    waitUntil([&] {
        return session.findWindow([](const X11Session::Window &w) { return w.name == "屏幕截图"; })
            .has_value();
    });
    // The drag from (130, 100) to (680, 450) encloses the whole report window, which spans (140,
    // 120) to (660, 420).
    tavrin.drag({ { 130, 100 }, { 200, 200 }, { 400, 300 }, { 680, 450 } });
    tour.shot(
        "region", "屏幕截图 selects a region: Enter copies it, Ctrl+S saves it, Esc cancels.");
    session.xdotool({ "key", "Return" });

    tavrin.clickToolControl("按钮2");
    tavrin.waitForDrawingMode(false);
    tour.shot("off", "关闭写字 hides Tavrin again; it waits in the tray.");

    tavrin.chooseTrayMenuItem(3);
    // Any result but 0 from Tavrin becomes 1, so the demo succeeds only if the program also ended
    // well.
    return tavrin.waitForExit() == 0 ? 0 : 1;
}
