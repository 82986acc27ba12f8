// SPDX-License-Identifier: GPL-3.0-or-later
// make bench: starts a virtual X server at 1920x1080 and at 3840x2160 with a photo-like desktop,
// measures each figure against its reference in the same run, and prints medians, ranges, ratios
// and whether each goal is met.
#include "ExternalPrograms.h"
#include "Outside.h"
#include "Portal.h"
#include "X11Session.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

// Runs in a child process: measureAt() starts this same executable with --measure, and main()
// hands over here before it creates an application of its own.
int measureMain(int argc, char *argv[]);

namespace {

// One parsed line of a measuring program. A figure that was not reported reads as zeros, because a
// lookup in a const QMap gives a default value; a ratio of two such figures is 0/0, which fails a
// <= test and so shows as missed.
struct Figure
{
    double median = 0, min = 0, max = 0;
};
using Results = QMap<QString, Figure>;

QImage photoLikeDesktop(QSize size)
{
    // A blurred plasma fractal, made small and scaled up, with two flat windows of text on it.
    QByteArray png;
    QProcess convert;
    // The fixed seed gives the same fractal in each run, so figures of different runs are taken
    // over the same picture. It is made at a quarter of the width and height, 960x540 for a
    // 3840x2160 screen, and smoothed as it is scaled up.
    convert.start(ExternalPrograms::require("convert"),
        { "-seed", "7", "-size",
            QStringLiteral("%1x%2").arg(size.width() / 4).arg(size.height() / 4), "plasma:fractal",
            "-blur", "0x1", "PNG:-" });
    convert.waitForFinished(60000);
    QImage desktop = QImage::fromData(convert.readAllStandardOutput())
                         .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    // Output that is empty or cannot be decoded stays a null image through the scaling. A flat
    // colour then takes its place, so that the painter below has an image to draw on.
    if (desktop.isNull()) {
        desktop = QImage(size, QImage::Format_RGB32);
        desktop.fill(QColor(70, 110, 150));
    }
    QPainter painter(&desktop);
    QFont font = painter.font();
    // The text grows with the screen: 18 pixels at 1080 lines, 36 at 2160.
    font.setPixelSize(size.height() / 60);
    painter.setFont(font);
    for (const QRect &window :
        { QRect(size.width() / 10, size.height() / 8, size.width() / 3, size.height() / 3),
            QRect(size.width() / 2, size.height() / 2, size.width() / 3, size.height() / 4) }) {
        painter.fillRect(window, QColor(248, 248, 245));
        painter.fillRect(QRect(window.topLeft(), QSize(window.width(), font.pixelSize() * 2)),
            QColor(50, 54, 62));
        painter.setPen(QColor(30, 30, 30));
        // The title bar is two font heights tall, so the first baseline lies at four and the next
        // ones two apart. At 1080p the baselines start 72 pixels below the window's top, then 108,
        // 144 and so on.
        for (int line = 0; line < 8; ++line)
            painter.drawText(
                window.topLeft() + QPoint(font.pixelSize(), font.pixelSize() * (4 + 2 * line)),
                QStringLiteral(
                    "Line %1 of a text window: the quick brown fox jumps over the lazy dog.")
                    .arg(line + 1));
    }
    return desktop;
}

// The measuring program's lines: figure, median, least, most.
Results resultsOf(const QByteArray &output)
{
    Results results;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Drops the empty piece after the last newline and other output that is not a figure. A
        // figure printed twice keeps its later values.
        if (fields.size() == 4)
            results.insert(QString::fromLatin1(fields[0]),
                { fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble() });
    }
    return results;
}

enum class Setting { Bare, Openbox, Picom };

// Bare: every inside figure, on an X server with no window manager. Openbox (the window shaped to
// the ink) and Picom (blended): only the live figures, on the desktops live mode is used on.
// `only`: "live" or "freeze" for those figures alone.
Results measureAt(
    QSize size, const QString &self, Setting setting = Setting::Bare, const QString &only = {})
{
    const bool compositor = setting == Setting::Picom;
    X11Session::Options options;
    options.screen = size;
    options.windowManager = setting != Setting::Bare;
    options.desktop
        = compositor ? X11Session::Desktop::OpenboxWithCompositor : X11Session::Desktop::Openbox;
    options.tray = false;
    X11Session session(options);
    // The empty result is how the caller learns of the failure; main() gives up when the 1080p or
    // 4K figures come back this way.
    if (!session.isReady()) {
        std::fprintf(stderr, "tavrin-bench: %s\n", qPrintable(session.error()));
        return {};
    }
    // The picture has to be on the screen before the child starts, since the child's figures are
    // taken over it.
    session.setDesktop(photoLikeDesktop(size));
    QProcess child;
    // The session's environment leads the child to the private X server instead of the display the
    // bench was started from.
    child.setProcessEnvironment(session.environment());
    // The child's messages go straight to the terminal, which leaves its standard output to the
    // figures that are parsed below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With a window manager the live figures are taken whatever `only` says; `only` counts for
    // Bare alone, where an empty one asks for every inside figure.
    const QString figures = setting != Setting::Bare ? QStringLiteral("live") : only;
    child.start(self,
        figures.isEmpty() ? QStringList { "--measure" } : QStringList { "--measure", figures });
    // Waits ten minutes at most. The result is not looked at: report() flushes after each line, so
    // figures printed before a time-out are still parsed. The child is declared after the session
    // and so is destroyed, and killed if still running, before the session's X server goes.
    child.waitForFinished(600000);
    return resultsOf(child.readAllStandardOutput());
}

// The Windows program's figures under Wine (scripts/windows/wine-bench.sh), in Wine's virtual
// desktop on a private X server; none without a Windows build (make windows).
Results measureUnderWine()
{
    // The variable names another build folder; unset, the one in the source tree is used.
    const QString build = qEnvironmentVariable(
        "TAVRIN_WINDOWS_BUILD", QStringLiteral(TAVRIN_SOURCE_DIR "/build-windows"));
    // Looked for before a session is started, so a machine without a Windows build pays nothing
    // here beyond this line of explanation.
    if (!QFileInfo::exists(build + "/tavrin-bench-windows.exe")) {
        std::fprintf(
            stderr, "tavrin-bench: no Windows build in %s (make windows)\n", qPrintable(build));
        return {};
    }
    X11Session::Options options;
    options.screen = { 1920, 1080 };
    options.windowManager = false;
    options.tray = false;
    X11Session session(options);
    if (!session.isReady())
        return {};
    QProcess child;
    child.setProcessEnvironment(session.environment());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The script gets the build folder as its one argument, and its output is read in the same
    // four-field form as that of measureAt()'s child.
    child.start(QStringLiteral(TAVRIN_SOURCE_DIR "/scripts/windows/wine-bench.sh"), { build });
    child.waitForFinished(600000);
    return resultsOf(child.readAllStandardOutput());
}

void printHeader()
{
    // The column widths repeat those of row(), so a change to one needs the same change in the
    // other.
    std::printf("%-22s %-10s %14s %20s %18s %8s  %-22s %s\n", "figure", "screen", "median", "range",
        "reference", "ratio", "goal", "");
}

// Prints one line of the table. It does not count a miss: the caller passes `met` through its
// check(), which remembers it. Rows that are a record without a goal pass true.
void row(const char *figure, const char *size, const QString &value, const QString &range,
    const QString &reference, double ratio, const char *goal, bool met)
{
    // The strings behind qPrintable() are temporaries that live until this whole call ends, so the
    // pointers must not be kept for later.
    std::printf("%-22s %-10s %14s %20s %18s %8.2f  %-22s %s\n", figure, size, qPrintable(value),
        qPrintable(range), qPrintable(reference), ratio, goal, met ? "met" : "MISSED");
}

QString ms(const Figure &f)
{
    return QString::number(f.median, 'f', 2) + " ms";
}
QString microseconds(const Figure &f)
{
    // Figures are held in milliseconds: a least value of 0.042 prints as 42.
    return QStringLiteral("[%1–%2] µs").arg(f.min * 1000, 0, 'f', 0).arg(f.max * 1000, 0, 'f', 0);
}
QString range(const Figure &f)
{
    return QStringLiteral("[%1–%2]").arg(f.min, 0, 'f', 2).arg(f.max, 0, 'f', 2);
}

QString msOf(const Samples &samples)
{
    return QString::number(samples.median(), 'f', 1) + " ms";
}

QString rangeOf(const Samples &samples)
{
    return QStringLiteral("[%1–%2]").arg(samples.min(), 0, 'f', 1).arg(samples.max(), 0, 'f', 1);
}

// Medians of the ms from the request to each stage the program reported, in the order they come.
void printParts(const char *title, const char *size, const QMap<QString, Samples> &parts)
{
    // A QMap would give the stages alphabetically, so this list sets the order of printing. A
    // stage that is not named here is left out of the line, so a new one has to be added.
    const QStringList order { "press", "handler", "grabbed", "windows-asked", "picture-needed",
        "picture-shown", "drawing-exposed", "drawing-painted", "tool-exposed", "tool-painted",
        "picture-read" };
    QString line;
    for (const QString &stage : order)
        if (parts.contains(stage))
            line += QStringLiteral("%1 %2, ").arg(stage).arg(parts[stage].median(), 0, 'f', 1);
    // Removes the comma and space after the last stage. With no stage found the line is empty and
    // stays so.
    line.chop(2);
    std::printf("%-22s %-10s   ms after the request: %s\n", title, size, qPrintable(line));
}

// The pen and the switch over the live desktop, against the frozen picture, in each setting.
template <typename Check>
void liveRows(const char *name, const Results &bare, const Results &shaped,
    const Results &composited, const Check &check)
{
    for (const auto &[how, l] : { std::pair { "bare X", bare }, std::pair { "openbox", shaped },
             std::pair { "picom", composited } }) {
        // Both pens come from the same run in the same setting, so the ratio shows what the live
        // desktop costs and not what the window manager does. 0.055 ms live against 0.050 ms
        // frozen is 1.1 and meets the goal of 1.2.
        const double live = l["pen-loop-live"].median / l["pen-loop-frozen"].median;
        row(qPrintable(QStringLiteral("8 pen live (%1)").arg(how)), name,
            QString::number(l["pen-loop-live"].median * 1000, 'f', 1) + " µs",
            microseconds(l["pen-loop-live"]),
            "frozen " + QString::number(l["pen-loop-frozen"].median * 1000, 'f', 1) + " µs", live,
            "<= 1.2 x frozen", check(live <= 1.2));
        // The whole switch, its repaint done at the server; the first live frame a user sees is
        // measured from outside.
        row(qPrintable(QStringLiteral("8 to live (%1)").arg(how)), name, ms(l["live-switch"]),
            range(l["live-switch"]), "16 ms", l["live-switch"].median / 16,
            "record (outside: 16 ms)", true);
        // The figure is a percentage of one core and the reference is 1 %, so the value serves as
        // its own ratio.
        row(qPrintable(QStringLiteral("8 live idle (%1)").arg(how)), name,
            QString::number(l["live-idle-cpu"].median, 'f', 2) + " %", "", "1 % of a core",
            l["live-idle-cpu"].median, "< 1 % over 10 s", check(l["live-idle-cpu"].median < 1));
    }
}

// The second start against the tray, and the memory kept while off.
template <typename Check>
void secondStartAndMemoryRows(const OutsideResults &o, QSize screen, const char *name,
    const QString &longRest, const Check &check)
{
    // Compares two ways of switching on that were timed on the same desktop, so what they share
    // cancels out and the cost of starting a second process remains.
    const double hotkey = o.hotkey.median() / o.click.median();
    row("9 second start", name, msOf(o.hotkey), rangeOf(o.hotkey), "tray " + msOf(o.click), hotkey,
        "<= 1.2 x tray click", check(hotkey <= 1.2));
    printParts("  second start parts", name, o.hotkeyParts);
    // Memory after use against that of the freshly started program. It is a record, so check() is
    // not called and the closing verdict does not depend on it.
    const double after = o.memoryAfterOff / o.memoryFresh;
    row("10 memory after use", name, QString::number(o.memoryAfterOff, 'f', 1) + " MB",
        "just switched off", "fresh " + QString::number(o.memoryFresh, 'f', 1) + " MB", after,
        "record", true);
    // Three screens of 4-byte pixels on top of 30 MB.
    const double budget = 30 + 3.0 * screen.width() * screen.height() * 4 / 1048576;
    // The worse of the two rests is held against the budget, each as resident memory plus the
    // pixmaps kept in the X server. At 1920x1080 the budget is 30 MB and three times 7.9 MB, about
    // 53.7 MB; at 3840x2160 it is about 124.9 MB.
    const double whileOff
        = std::max(o.restResident + o.restPixmaps, o.longResident + o.longPixmaps);
    // The range column shows the parts of both sums. section() keeps the first two words of the
    // rest's name, so "10 min after" becomes "10 min".
    row("10 memory while off", name, QString::number(whileOff, 'f', 1) + " MB",
        QStringLiteral("40 s %1+%2, %3 %4+%5")
            .arg(o.restResident, 0, 'f', 1)
            .arg(o.restPixmaps, 0, 'f', 1)
            .arg(longRest.section(' ', 0, 1))
            .arg(o.longResident, 0, 'f', 1)
            .arg(o.longPixmaps, 0, 'f', 1),
        QStringLiteral("%1 MB").arg(budget, 0, 'f', 0), whileOff / budget, "<= 30 MB + 3 screens",
        check(whileOff <= budget));
}

} // namespace

int main(int argc, char *argv[])
{
    // Tested before the platform is set to offscreen below, because the child has to draw on the
    // session's real X server.
    if (argc > 1 && qstrcmp(argv[1], "--measure") == 0)
        return measureMain(argc, argv);

    // Drawing text into an image needs a QGuiApplication, and the offscreen platform provides one
    // without a display to connect to. It has to be set before the application is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    // --outside [1080p]: only the figures taken from outside the program (at 1920x1080 only);
    // --portal: only the freeze through the desktop portal; --live: only the live figures;
    // --inside: only the figures taken inside the program; --rest S: every figure, the long rest
    // S seconds.
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // --rest changes a duration and is no mode of its own: it leaves the mode empty, which stands
    // for every figure.
    const QString mode = first == QStringLiteral("--rest") ? QString() : first;
    // --windows asks for the figures under Wine alone. An option that is not in this list prints
    // the usage and ends with status 2, before anything is started.
    if (!QStringList { "", "--inside", "--outside", "--portal", "--live", "--windows" }.contains(
            mode)) {
        std::fprintf(stderr,
            "usage: tavrin-bench [--rest S | --inside | --outside [1080p] | --portal | --live | "
            "--windows]\n");
        return 2;
    }
    if (mode == "--live") {
        bool allMet = true;
        // Hands the result back for the row to print and remembers a miss: once allMet is false,
        // no later goal that is met can make it true again.
        const auto check = [&](bool met) {
            allMet = allMet && met;
            return met;
        };
        printHeader();
        for (const QSize size : { QSize(1920, 1080), QSize(3840, 2160) }) {
            // Bare would otherwise take every inside figure; the two settings below take the live
            // ones by themselves.
            const Results bare = measureAt(size, self, Setting::Bare, QStringLiteral("live"));
            const Results shaped = measureAt(size, self, Setting::Openbox);
            const Results composited = measureAt(size, self, Setting::Picom);
            liveRows(size.width() > 1920 ? "4K" : "1080p", bare, shaped, composited, check);
        }
        std::printf("\n%s\n", allMet ? "Every goal is met." : "Some goals are MISSED (see above).");
        return 0;
    }
    const bool everything = mode.isEmpty();
    const bool inside = everything || mode == "--inside";
    const bool outside = everything || mode == "--outside";
    const bool portalFigures = everything || mode == "--portal";
    const bool windowsFigures = everything || mode == "--windows";
    // Empty both when these figures were not asked for and when there was nothing to measure; the
    // printing at the end tells the two apart by windowsFigures.
    const Results wine = windowsFigures ? measureUnderWine() : Results();
    // The outside figures come first: each desktop then rests with the program switched off while
    // the others are taken, and the freeze after that long rest is measured at the end.
    const bool hdOnly = argc > 2 && qstrcmp(argv[2], "1080p") == 0;
    const int restAt = QCoreApplication::arguments().indexOf(QStringLiteral("--rest"));
    // "--rest 90" rests 90000 ms. Without the option, or with no number after it, the rest is ten
    // minutes, 600000 ms.
    const double restMs = restAt > 0 && restAt + 1 < argc
        ? QCoreApplication::arguments().at(restAt + 1).toDouble() * 1000
        : 10 * 60 * 1000;
    // 8K only for the freeze and the memory while off: the other figures' goals are set at 4K.
    const std::vector<QSize> outsideSizes = hdOnly
        ? std::vector<QSize> { { 1920, 1080 } }
        : std::vector<QSize> { { 1920, 1080 }, { 3840, 2160 }, { 7680, 4320 } };
    // The benches are kept until the end of main(), since the same desktops are measured again
    // after their long rest.
    std::vector<std::unique_ptr<OutsideBench>> outsideBenches;
    for (const QSize size : outsideSizes) {
        // Leaves the list empty when the outside figures are not wanted, so the later loops over
        // it do nothing.
        if (!outside)
            break;
        outsideBenches.push_back(std::make_unique<OutsideBench>(size, photoLikeDesktop(size)));
        outsideBenches.back()->measureUse();
    }
    const Results hd = inside ? measureAt({ 1920, 1080 }, self) : Results();
    const Results uhd = inside ? measureAt({ 3840, 2160 }, self) : Results();
    // Asks for the freeze figures alone, for the same reason as the 8K desktop above.
    const Results uhd8 = inside
        ? measureAt({ 7680, 4320 }, self, Setting::Bare, QStringLiteral("freeze"))
        : Results();
    const Results hdShaped = inside ? measureAt({ 1920, 1080 }, self, Setting::Openbox) : Results();
    const Results uhdShaped
        = inside ? measureAt({ 3840, 2160 }, self, Setting::Openbox) : Results();
    const Results hdComposited
        = inside ? measureAt({ 1920, 1080 }, self, Setting::Picom) : Results();
    const Results uhdComposited
        = inside ? measureAt({ 3840, 2160 }, self, Setting::Picom) : Results();
    // Without the 1080p or the 4K figures there is no table to print. Missing 8K figures do not
    // end the run; they are reported in their own row.
    if (inside && (hd.isEmpty() || uhd.isEmpty()))
        return 1;
    PortalResults portal;
    if (portalFigures)
        portal = measurePortal({ 1920, 1080 }, photoLikeDesktop({ 1920, 1080 }));
    else
        portal.error = QStringLiteral("not asked for");
    // Live mode last: it leaves a drawing, which the memory while off should not hold.
    for (const auto &bench : outsideBenches) {
        // The rest is counted from the last switch-off, so the time spent on the inside and portal
        // figures is already part of it. This has to come before measureLiveSwitch(), which
        // switches the program on again.
        bench->measureAfterRest(restMs);
        bench->measureWindowManagerFloor();
        bench->measureRawGrab();
        // The 8K desktop stops here, so its whole-screen and live samples stay empty, and the
        // printing below must not use them.
        if (bench->size().width() > 3840)
            continue;
        bench->measureWholeScreenChange();
        bench->measureLiveSwitch();
    }
    // And under picom, on desktops of their own.
    std::map<int, OutsideResults> composited;
    for (const QSize size : { QSize(1920, 1080), QSize(3840, 2160) }) {
        // Leaving the loop is enough because the sizes ascend: with 1080p asked for, the 4K
        // desktop is the next and last one.
        if (!outside || (hdOnly && size.width() > 1920))
            break;
        // Lives for one round of the loop, so this desktop is gone before the next is started. Its
        // results are therefore copied into the map.
        OutsideBench bench(size, photoLikeDesktop(size), true);
        bench.measureWholeScreenChange();
        bench.measureLiveSwitch();
        composited[size.width()] = bench.results();
    }

    std::printf("\n");
    printHeader();
    bool allMet = true;
    // Does the same as the one for --live, over the verdict of the whole table.
    const auto check = [&](bool met) {
        allMet = allMet && met;
        return met;
    };
    for (const auto &[name, r] : { std::pair { "1080p", hd }, std::pair { "4K", uhd } }) {
        if (!inside)
            break;
        // The reference is a raw shared-memory grab from the same run, which takes the speed of
        // the machine out of the figure: 60 ms against 8 ms is 7.5 and meets the goal of 10.
        const double freeze = r["freeze"].median / r["freeze-ref"].median;
        row("1 freeze", name, ms(r["freeze"]), range(r["freeze"]), "shm " + ms(r["freeze-ref"]),
            freeze, "<= 10 x raw SHM grab", check(freeze <= 10));
        const double pen = r["pen"].median * 1000, penLong = r["pen-1000"].median * 1000;
        // The goal is set at 4K. At 1080p the || ends before check() is called, so the row says
        // met and the verdict is left alone. The std::string makes this a comparison of text; two
        // plain literals would be compared by address.
        row("2 pen motion", name, QString::number(pen, 'f', 1) + " µs", microseconds(r["pen"]),
            "100 µs", pen / 100, "<= 100 µs (4K)", name != std::string("4K") || check(pen <= 100));
        // Measures how the pen slows as the drawing fills: 60 µs with 1,000 strokes against 50 µs
        // with none is 1.2, just within the goal. It is held at both sizes.
        row("2 pen, 1,000 strokes", name, QString::number(penLong, 'f', 1) + " µs",
            microseconds(r["pen-1000"]), "no history " + QString::number(pen, 'f', 1) + " µs",
            penLong / pen, "<= 1.2 x no history", check(penLong / pen <= 1.2));
        // Explains the pen rows above and has no goal, so it is printed without row() and check().
        std::printf("%-22s %-10s   drawing alone %.1f µs (1,000 strokes: %.1f µs), waited for at "
                    "the X server %.1f µs, X round trip %.1f µs\n",
            "  pen parts", name, r["pen-draw"].median * 1000, r["pen-draw-1000"].median * 1000,
            r["pen-synced"].median * 1000, r["x-round-trip"].median * 1000);
        const bool uhdRow = name == std::string("4K");
        // `r` holds the bare figures of this size; the shaped and composited ones have to be
        // picked to match it.
        liveRows(
            name, r, uhdRow ? uhdShaped : hdShaped, uhdRow ? uhdComposited : hdComposited, check);
        for (const char *step : { "undo", "redo" }) {
            // A const QMap returns the value itself, not a reference into the map; binding it to a
            // const reference keeps that temporary alive for the round of the loop.
            const Figure &many = r[QStringLiteral("%1-1000").arg(step)];
            const Figure &few = r[QStringLiteral("%1-10").arg(step)];
            const QString figure = QStringLiteral("6 %1, 1,000 strokes").arg(step);
            // Two goals in one row: no more than 1.5 times the time with 10 strokes at both sizes,
            // and 16 ms at 4K. If the first is missed the second is not tried, which loses nothing
            // because the miss is already remembered.
            row(qPrintable(figure), name, ms(many), range(many), "10 strokes " + ms(few),
                many.median / few.median, "<= 16 ms, <= 1.5 x 10",
                check(many.median / few.median <= 1.5)
                    && (name != std::string("4K") || check(many.median <= 16)));
        }
        row("7 zoom step", name, ms(r["zoom"]), range(r["zoom"]), "16 ms", r["zoom"].median / 16,
            "<= 16 ms (4K)", name != std::string("4K") || check(r["zoom"].median <= 16));
        // A plain copy of memory is the reference, so a ratio of 2 means that inverting takes as
        // long as two copies.
        const double invert = r["invert"].median / r["invert-ref"].median;
        const double move = r["move"].median / r["move-ref"].median;
        row("13 move an item", name, ms(r["move"]), range(r["move"]),
            "drawing it " + ms(r["move-ref"]), move, "<= 2.5 x drawing it", check(move <= 2.5));
        row("3 invert", name, ms(r["invert"]), range(r["invert"]), "memcpy " + ms(r["invert-ref"]),
            invert, "<= 3 x memcpy (4K)", name != std::string("4K") || check(invert <= 3));
        // Held against scrot at both sizes, unlike the save after OK below, whose goal counts at
        // 4K.
        const double save = r["save"].median / r["save-ref"].median;
        row("4 save", name, ms(r["save"]), range(r["save"]), "scrot " + ms(r["save-ref"]), save,
            "<= 0.4 x scrot", check(save <= 0.4));
        // Uses the same scrot timing as the whole save above, so the two ratios can be compared:
        // 0.3 there and 0.05 here would mean that a sixth of the time is left after OK.
        const double afterOk = r["save-after-ok"].median / r["save-ref"].median;
        row("4 save after OK", name, ms(r["save-after-ok"]), range(r["save-after-ok"]),
            "scrot " + ms(r["save-ref"]), afterOk, "<= 0.1 x scrot (4K)",
            name != std::string("4K") || check(afterOk <= 0.1));
        // This line carries two file sizes in bytes instead of timings: the median field holds the
        // saved file, the least field the default PNG. 5,000,000 against 4,000,000 is 1.25, which
        // is just allowed.
        const double size = r["save-size"].median / r["save-size"].min;
        row("4 save file size", name, QString::number(r["save-size"].median / 1e6, 'f', 2) + " MB",
            "", "default " + QString::number(r["save-size"].min / 1e6, 'f', 2) + " MB", size,
            "<= 1.25 x default PNG", check(size <= 1.25));
        row("5 memory idle", name, QString::number(r["memory-idle"].median, 'f', 1) + " MB", "",
            "40 MB", r["memory-idle"].median / 40, "<= 40 MB",
            check(r["memory-idle"].median <= 40));
        row("5 memory 10k segments", name, QString::number(r["memory-10k"].median, 'f', 1) + " MB",
            "100 strokes, history", "160 MB", r["memory-10k"].median / 160, "<= 160 MB (4K)",
            name != std::string("4K") || check(r["memory-10k"].median <= 160));
        // Growth since before the history was filled, not the total: 60 MB before and 90 MB after
        // is +30 MB, and with a budget of 50 MB the ratio is 0.6. The budget comes from the
        // measuring program too, so the goal follows it when it changes.
        const double history = r["memory-cycles"].median - r["memory-before-history"].median;
        const double budget = r["history-budget"].median;
        row("12 memory, 60 switch-offs", name,
            QString::number(r["memory-cycles"].median, 'f', 1) + " MB",
            QStringLiteral("+%1 MB").arg(history, 0, 'f', 1),
            QStringLiteral("budget %1 MB").arg(budget, 0, 'f', 0), history / budget,
            "growth <= history budget", check(history <= budget));
        // The same starting point and budget as for the switch-offs, so the two growths can be
        // compared directly.
        const double clears = r["memory-clears"].median - r["memory-before-history"].median;
        row("12 memory, 100 wipes", name,
            QString::number(r["memory-clears"].median, 'f', 1) + " MB",
            QStringLiteral("+%1 MB").arg(clears, 0, 'f', 1),
            QStringLiteral("budget %1 MB").arg(budget, 0, 'f', 0), clears / budget,
            "growth <= history budget", check(clears <= budget));
        // Shows how much of the growth above is the history itself; the remainder is memory held
        // for other reasons.
        std::printf("%-22s %-10s   the history itself holds %.2f MB\n", "  history", name,
            r["history-held"].median);
        for (const char *step : { "undo", "redo" }) {
            // Has its own row beside the undo of strokes, and a limit in milliseconds instead of a
            // ratio, because there is no smaller case to compare it with.
            const Figure &wipe = r[QStringLiteral("%1-clear").arg(step)];
            row(qPrintable(QStringLiteral("12 %1 of a wipe").arg(step)), name, ms(wipe),
                range(wipe), "16 ms", wipe.median / 16, "<= 16 ms (4K)",
                name != std::string("4K") || check(wipe.median <= 16));
        }
        row("5 memory 100k segments", name,
            QString::number(r["memory-100k"].median, 'f', 1) + " MB", "1,000 strokes, history",
            "250 MB", r["memory-100k"].median / 250, "<= 250 MB (4K)",
            name != std::string("4K") || check(r["memory-100k"].median <= 250));
    }
    if (inside && !uhd8.isEmpty()) {
        const double freeze = uhd8["freeze"].median / uhd8["freeze-ref"].median;
        row("1 freeze", "8K", ms(uhd8["freeze"]), range(uhd8["freeze"]),
            "shm " + ms(uhd8["freeze-ref"]), freeze, "<= 10 x raw SHM grab", check(freeze <= 10));
    } else if (inside) {
        // Asked for but not measured counts as a miss, so the closing line cannot claim that every
        // goal is met.
        std::printf("%-22s %-10s could not be measured\n", "1 freeze", "8K");
        allMet = false;
    }
    for (const auto &bench : outsideBenches) {
        const OutsideResults &o = bench->results();
        const QSize screen = bench->size();
        // Widths of 7680, 3840 and 1920 give 8K, 4K and 1080p.
        const char *name = screen.width() > 3840 ? "8K" : screen.width() > 1920 ? "4K" : "1080p";
        // A desktop that failed has no dependable samples for the rows below, so it counts as a
        // miss and the next one is taken.
        if (!o.error.isEmpty()) {
            std::printf(
                "%-22s %-10s could not be measured: %s\n", "8 outside", name, qPrintable(o.error));
            allMet = false;
            continue;
        }
        const QString scrot = "scrot " + QString::number(o.scrot.median(), 'f', 1) + " ms";
        // A rest of 10 minutes reads "10 min after", one of half a minute "30 s after".
        const QString longRest = o.longRestMinutes >= 1
            ? QStringLiteral("%1 min after").arg(o.longRestMinutes, 0, 'f', 0)
            : QStringLiteral("%1 s after").arg(o.longRestMinutes * 60, 0, 'f', 0);
        // The window manager's floor under three windows mapped at once, and the grab of the
        // screen that must come before them.
        const double floor = o.windowsMapped.median() + o.rawGrab.median();
        // Shows the two parts of the floor apart, so a changed ratio can be traced to the window
        // manager or to the grab.
        const QString reference = QStringLiteral("wm %1 + shm %2")
                                      .arg(o.windowsMapped.median(), 0, 'f', 1)
                                      .arg(o.rawGrab.median(), 0, 'f', 1);
        for (const auto &[after, seen, parts] :
            { std::tuple { QStringLiteral("1 s after"), o.click, o.clickParts },
                std::tuple { QStringLiteral("40 s after"), o.rest, o.restParts },
                std::tuple { longRest, o.longRest, o.longRestParts } }) {
            // With 30 ms for the windows and 10 ms for the grab the floor is 40 ms; a switch seen
            // after 48 ms has the ratio 1.2 and meets the goal of 1.25.
            const double ratio = seen.median() / floor;
            // Samples without values have a median of 0 and would pass as the quickest switch of
            // all, so an empty set is ruled out first.
            row(qPrintable("8 freeze, " + after), name, msOf(seen), rangeOf(seen), reference, ratio,
                "<= 1.25 x (wm + shm)", check(!seen.isEmpty() && ratio <= 1.25));
            printParts("  its parts", name, parts);
        }
        std::printf("%-22s %-10s   three plain windows mapped, two seen: %s %s; %s; scrot %s\n",
            "  the wm's floor", name, qPrintable(msOf(o.windowsMapped)),
            qPrintable(rangeOf(o.windowsMapped)),
            qPrintable("a raw SHM grab of the screen " + msOf(o.rawGrab)), qPrintable(scrot));
        // The rows from here to the end of the loop need the live and whole-screen samples, which
        // are not taken at 8K. The second start and the memory are printed before moving on.
        if (screen.width() > 3840) {
            secondStartAndMemoryRows(o, screen, name, longRest, check);
            continue;
        }
        // The goal is set, as the freeze's, on openbox; under picom no switch can be seen before
        // picom's own frame of the whole screen, measured beside it.
        const OutsideResults &picom = composited[screen.width()];
        const bool openboxMeasured = !o.toLive.isEmpty();
        // At 1080p it is enough that a switch was seen; the 16 ms are held at 4K. Without a
        // measurement the row prints "none" and the ratio 0, and the failed first check() already
        // marks it as missed.
        row("8 to live, openbox", name, openboxMeasured ? msOf(o.toLive) : QStringLiteral("none"),
            openboxMeasured ? rangeOf(o.toLive) : "", "16 ms",
            openboxMeasured ? o.toLive.median() / 16 : 0, "<= 16 ms (4K)",
            check(openboxMeasured) && (screen.width() <= 1920 || check(o.toLive.median() <= 16)));
        // The ratio needs both samples, and an empty wholeScreen would put a 0 below the line.
        const bool picomMeasured = !picom.toLive.isEmpty() && !picom.wholeScreen.isEmpty();
        // No limit is set on the time under picom, but a switch that could not be measured still
        // counts as a miss.
        row("8 to live, picom", name, picomMeasured ? msOf(picom.toLive) : QStringLiteral("none"),
            picomMeasured ? rangeOf(picom.toLive) : "",
            "screen " + (picomMeasured ? msOf(picom.wholeScreen) : QStringLiteral("none")),
            picomMeasured ? picom.toLive.median() / picom.wholeScreen.median() : 0,
            "record (goal: openbox)", check(picomMeasured));
        // Gives the reason when picom's desktop failed, which the row above can show only as
        // "none".
        if (!picom.error.isEmpty())
            std::printf("%-22s %-10s   under picom, could not be measured: %s\n", "", name,
                qPrintable(picom.error));
        std::printf("%-22s %-10s   quickest whole-screen change seen: openbox %s, picom %s %s\n",
            "  the screen's floor", name, qPrintable(msOf(o.wholeScreen)),
            qPrintable(msOf(picom.wholeScreen)), qPrintable(rangeOf(picom.wholeScreen)));
        secondStartAndMemoryRows(o, screen, name, longRest, check);
    }
    // Nothing is printed for figures that were not asked for. This test has to come before that of
    // the error, which is then set to "not asked for" and would be reported as a failed
    // measurement.
    if (!portalFigures) {
    } else if (!portal.error.isEmpty()) {
        std::printf("%-22s %-10s could not be measured: %s\n", "11 portal freeze", "1080p",
            qPrintable(portal.error));
    } else {
        // The reference is grim on the same screen, so the ratio shows what the way through the
        // portal adds to taking the picture.
        const double total = portal.total.median() / portal.grim.median();
        row("11 portal freeze", "1080p", msOf(portal.total), rangeOf(portal.total),
            "grim " + msOf(portal.grim), total, "record (X11: figure 1)", true);
        // Leaves out the portal's own time, which the program has no hold on: reading 30 ms and
        // showing 15 ms against a plain decode of 30 ms is 1.5, just within the goal.
        const double ours
            = (portal.decode.median() + portal.show.median()) / portal.pngDecode.median();
        row("11 portal, our part", "1080p",
            QString::number(portal.decode.median() + portal.show.median(), 'f', 1) + " ms",
            QStringLiteral("read %1 + show %2")
                .arg(portal.decode.median(), 0, 'f', 1)
                .arg(portal.show.median(), 0, 'f', 1),
            "PNG decode " + msOf(portal.pngDecode), ours, "<= 1.5 x PNG decode",
            check(ours <= 1.5));
        std::printf("%-22s %-10s   the portal's part (request, grim, its file) %.1f ms\n",
            "  portal parts", "1080p", portal.portal.median());
    }
    if (!wine.isEmpty()) {
        // A record of the Windows code paths, not a goal: Wine is not Windows.
        for (const char *figure : { "freeze", "save" }) {
            // The names are built in pairs, "wine-freeze" with "wine-freeze-ref" and "wine-save"
            // with "wine-save-ref", so the script's output has to use exactly these.
            const Figure &f = wine[QStringLiteral("wine-%1").arg(figure)];
            const Figure &gdi = wine[QStringLiteral("wine-%1-ref").arg(figure)];
            row(qPrintable(QStringLiteral("14 %1 under Wine").arg(figure)), "1080p", ms(f),
                range(f), "GDI grab " + ms(gdi), f.median / gdi.median, "record (not Windows)",
                true);
        }
    } else if (windowsFigures) {
        std::printf("%-22s %-10s   none: no Windows build (make windows makes it)\n",
            "14 under Wine", "1080p");
    }
    // Compares the pen at both sizes, which needs the figures of two runs and so stands after the
    // loop. 60 µs at 4K against 50 µs at 1080p is 1.2. When the inside figures were not taken this
    // is 0/0 in floating point, which does no harm because the row is then not printed.
    const double penScaling = uhd["pen"].median / hd["pen"].median;
    if (inside)
        row("2 pen 4K / 1080p", "both", QString::number(penScaling, 'f', 2), "", "", penScaling,
            "<= 1.2", check(penScaling <= 1.2));
    std::printf("\n%s\n", allMet ? "Every goal is met." : "Some goals are MISSED (see above).");
    // A missed goal does not change the status; it shows in the closing line alone. Status 1 means
    // that the inside figures are missing, 2 an unknown option.
    return 0;
}
