// SPDX-License-Identifier: GPL-3.0-or-later
#include "TavrinProcess.h"

#include <QHash>
#include <QTest>
#include <QThread>
#include <csignal>

namespace {

// Centres of the tool window's controls in its client area.
const QHash<QString, QPoint> &controlCentres()
{
    // Built on the first call and shared afterwards. A name that is not a key here makes value()
    // in toolControl() give (0, 0), which is the window's top-left corner.
    static const QHash<QString, QPoint> centres {
        { "按钮3", { 44, 65 } },
        { "按钮1", { 132, 65 } },
        { "按钮2", { 220, 65 } },
        { "按钮10", { 219, 29 } },
        { "颜色选择", { 130, 25 } },
        { "透明标签1", { 132, 42 } },
        { "滑块条1", { 46, 40 } },
    };
    return centres;
}

// Both the drawing window and the tool window pass, so callers add a width or a type to tell them
// apart. The exact name keeps out the tool strip and the dialogs, which have titles of their own.
bool isProgramWindow(const X11Session::Window &w)
{
    return w.className.compare("tavrin", Qt::CaseInsensitive) == 0 && w.name == "Tavrin";
}

} // namespace

namespace {

// Works on a copy, so the session's environment stays as it was. The value is everything after the
// first "=": "A=b=c" sets A to "b=c". A variable that is already there is replaced.
QProcessEnvironment withVariables(QProcessEnvironment environment, const QStringList &variables)
{
    for (const QString &variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return environment;
}

} // namespace

TavrinProcess::TavrinProcess(X11Session &session, bool expectTrayIcon, const QString &binary,
    const QStringList &variables, const QStringList &arguments)
    : m_session(session),
      m_process(QStringList { binary } + arguments, withVariables(session.environment(), variables))
{
    // The process member is constructed before this lookup. Without an icon the rectangle stays
    // null, and clickTray() has no real target until setTrayIcon() supplies one.
    if (expectTrayIcon) {
        if (const auto icon = session.trayIcon("tavrin"))
            m_trayIcon = *icon;
    }
}

void TavrinProcess::clickTray(int button)
{
    const QPoint centre = m_trayIcon.center();
    m_session.xdotool({ "mousemove", QString::number(centre.x()), QString::number(centre.y()),
        "click", QString::number(button) });
}

bool TavrinProcess::startAgain()
{
    // Runs TAVRIN_BINARY in the session's plain environment, whatever binary or extra variables
    // the constructor was given.
    QProcess second;
    second.setProcessEnvironment(m_session.environment());
    second.start(TAVRIN_BINARY, {});
    // A crash, a non-zero exit code and more than ten seconds of running all count as failure.
    return second.waitForFinished(10000) && second.exitStatus() == QProcess::NormalExit
        && second.exitCode() == 0;
}

TavrinProcess::Run TavrinProcess::runAgain(const QStringList &arguments)
{
    QProcess again;
    again.setProcessEnvironment(m_session.environment());
    again.start(TAVRIN_BINARY, arguments);
    Run run;
    // After a timeout the process is killed and waited for, so that what it printed until then can
    // still be read below. The exit code stays -1 in that case, and also after a crash.
    if (!again.waitForFinished(10000)) {
        again.kill();
        again.waitForFinished();
    } else if (again.exitStatus() == QProcess::NormalExit) {
        run.exitCode = again.exitCode();
    }
    run.output = QString::fromLocal8Bit(again.readAllStandardOutput());
    run.errorOutput = QString::fromLocal8Bit(again.readAllStandardError());
    return run;
}

void TavrinProcess::chooseTrayMenuItem(int item)
{
    clickTray(3);
    // Looked up afresh at each call. The height limit keeps low popups of the program from passing
    // for the menu.
    const auto menu = [&] {
        return m_session.findWindow([](const X11Session::Window &w) {
            return w.className.compare("tavrin", Qt::CaseInsensitive) == 0 && w.overrideRedirect
                && w.geometry.height() > 40;
        });
    };
    // The result of the wait is not needed: the lookup after it finds no menu if the time ran out,
    // and the method then returns without a click.
    waitUntil([&] { return menu().has_value(); });
    const auto shown = menu();
    if (!shown)
        return;
    // Items of the three-item menu with its separator, as this platform's style lays them out.
    static const double itemCentres[] = { 0.15, 0.47, 0.82 };
    const QRect area = shown->geometry;
    // The item is clamped to 1 to 3 before it indexes the table. With a menu at top 600 and 90
    // pixels high, item 2 gives 600 + int(42.3) = 642.
    const int y = area.top() + int(area.height() * itemCentres[qBound(1, item, 3) - 1]);
    const QString x = QString::number(area.center().x());
    m_session.xdotool({ "mousemove", x, QString::number(y) });
    // One pixel further down, because moving to the spot where the pointer already is would
    // produce no motion before the click.
    m_session.xdotool({ "mousemove", x, QString::number(y + 1), "click", "1" });
}

bool TavrinProcess::choosePanelMenuItem(int item)
{
    // Counts popups of whatever class, since this menu belongs to the panel and not to the
    // program.
    const auto popups = [&] {
        int count = 0;
        for (const auto &window : m_session.windows())
            count += window.overrideRedirect && window.geometry.height() > 40 ? 1 : 0;
        return count;
    };
    // Has to be taken before the click: other tall popups may be there already, so the menu shows
    // itself as a rise in the count.
    const int before = popups();
    clickTray(3);
    if (!waitUntil([&] { return popups() > before; }))
        return false;
    // The first Down picks the first item; the separator is skipped.
    QStringList keys { "key", "--delay", "150" };
    // Item 2 sends Down, Down, Return.
    for (int i = 0; i < item; ++i)
        keys << "Down";
    keys << "Return";
    return m_session.xdotool(keys);
}

bool TavrinProcess::keyboardReturnsAfterSwitchingOff()
{
    QProcess viewer;
    const auto owner = m_session.showOtherWindow(viewer, "keyboard-owner", { 700, 300, 300, 200 });
    if (!owner)
        return false;
    clickTray(1);
    const bool on = waitForDrawingMode(true);
    // Sent only once drawing mode has the keyboard; otherwise Escape could go to the other window.
    if (on)
        m_session.xdotool({ "key", "Escape" });
    // The window manager's active window and the X input focus are separate states and can change
    // at different moments, so both must name the other window in the same check.
    const bool back = on && waitForDrawingMode(false) && waitUntil([&] {
        return m_session.activeWindow() == owner->id && m_session.inputFocus() == owner->id;
    });
    // Ends the other window whether or not the check succeeded, which is why the result is kept in
    // a variable first.
    endProcess(&viewer);
    return back;
}

std::optional<X11Session::Window> TavrinProcess::drawingWindow() const
{
    // The width sets it apart from the tool window, which has the same class and name.
    return m_session.findWindow([&](const X11Session::Window &w) {
        return isProgramWindow(w) && w.geometry.width() >= m_session.screenSize().width();
    });
}

std::optional<X11Session::Window> TavrinProcess::toolWindow() const
{
    return m_session.findWindow(
        [](const X11Session::Window &w) { return isProgramWindow(w) && w.type == "UTILITY"; });
}

std::optional<X11Session::Window> TavrinProcess::toolStrip() const
{
    // The title exists in two languages and either one matches. isProgramWindow() would not do
    // here, as it wants the name to be exactly "Tavrin".
    return m_session.findWindow([](const X11Session::Window &w) {
        return w.className.compare("tavrin", Qt::CaseInsensitive) == 0
            && (w.name == QStringLiteral("Tavrin 工具条")
                || w.name == QStringLiteral("Tavrin tools"));
    });
}

bool TavrinProcess::clickToolStripButton(int index)
{
    const auto strip = toolStrip();
    if (!strip)
        return false;
    // The buttons share the strip's width evenly, inside a margin of a few pixels: the thirteen
    // tools, then live mode, click-through, the spotlight and fading ink.
    constexpr int margin = 4, buttons = 17;
    const QRect area = strip->geometry.adjusted(margin, margin, -margin, -margin);
    // The centre of button `index`, counted from 0 to 16; multiplying before dividing keeps the
    // integer rounding small. A strip at left 100 and 348 wide leaves 340 pixels from 104: button
    // 0 is clicked at 104 + 340 / 34 = 114, button 16 at 104 + 330 = 434.
    const int x = area.left() + area.width() * (2 * index + 1) / (2 * buttons);
    return m_session.xdotool(
        { "mousemove", QString::number(x), QString::number(area.center().y()), "click", "1" });
}

bool TavrinProcess::waitForDrawingMode(bool on, int timeoutMs) const
{
    return waitUntil(
        [&] {
            const auto drawing = drawingWindow();
            // While just one of the two windows is there, the switch is under way and the wait
            // goes on. Past this line with `on` set, `drawing` holds a window.
            if (drawing.has_value() != on || toolWindow().has_value() != on)
                return false;
            if (!on)
                return true;
            // Each of the program's windows carries the keys.
            const unsigned long focus = m_session.inputFocus();
            // A second lookup, which may find the window gone by now, hence the tests before the
            // ids are read.
            const auto tools = toolWindow();
            const auto strip = toolStrip();
            return focus == drawing->id || (tools && focus == tools->id)
                || (strip && focus == strip->id);
        },
        timeoutMs);
}

QPoint TavrinProcess::toolControl(const QString &name) const
{
    const auto window = toolWindow();
    // Uses the window's current position, so a moved window is followed. With no tool window the
    // result is (0, 0), and clickToolControl() clicks there all the same: drawing mode has to be
    // on first.
    return window ? window->geometry.topLeft() + controlCentres().value(name) : QPoint();
}

void TavrinProcess::clickToolControl(const QString &name)
{
    const QPoint at = toolControl(name);
    m_session.xdotool(
        { "mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1" });
}

void TavrinProcess::holdAlong(int y, int fromX, int toX)
{
    // The whole movement is one xdotool call, so its pace comes from the sleeps and not from
    // starting a process per step.
    QStringList held { "mousemove", QString::number(fromX), QString::number(y), "sleep", "0.05",
        "mousedown", "1" };
    // From 100 to 125 the pointer stops at 110 and 120; toX itself is reached when the distance is
    // a multiple of 10. The button stays down until a later call releases it.
    for (int x = fromX + 10; x <= toX; x += 10)
        held << "mousemove" << QString::number(x) << QString::number(y) << "sleep"
             << "0.01";
    m_session.xdotool(held);
}

void TavrinProcess::drag(const QList<QPoint> &points)
{
    // Paced like a hand: a press in the very instant of a long pointer jump is lost on its way.
    QStringList arguments { "mousemove", QString::number(points.first().x()),
        QString::number(points.first().y()), "sleep", "0.05", "mousedown", "1" };
    // One motion per 10 ms, as a mouse reports them: motions that arrive in the same instant are
    // merged by the toolkit, as they would be from any source.
    for (const QPoint &p : points.mid(1))
        arguments << "sleep"
                  << "0.01"
                  << "mousemove" << QString::number(p.x()) << QString::number(p.y());
    // The short rest separates the last motion from the release. The list needs at least one
    // point, as the press happens at the first.
    arguments << "sleep"
              << "0.02"
              << "mouseup"
              << "1";
    m_session.xdotool(arguments);
}

bool TavrinProcess::choosePaletteColour(int index)
{
    clickToolControl("颜色选择");
    if (!waitUntil([&] { return palette().has_value(); }))
        return false;
    // Swatches of 18 pixels, 3 apart, four to a row, inside the palette's margins.
    const QPoint origin = palette()->geometry.topLeft() + QPoint(8 + 9, 8 + 9);
    // A step is 18 + 3 = 21 pixels. Index 6 is column 2 of row 1, so it lies (42, 21) from the
    // centre of the first swatch.
    const QPoint at = origin + QPoint(index % 4 * 21, index / 4 * 21);
    m_session.xdotool({ "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep",
        "0.05", "click", "1" });
    // The palette closing is the sign that the click was taken.
    return waitUntil([&] { return !palette().has_value(); });
}

std::optional<X11Session::Window> TavrinProcess::popupAt(const QPoint &point) const
{
    return m_session.findWindow([&](const X11Session::Window &w) {
        return w.className.compare("tavrin", Qt::CaseInsensitive) == 0 && w.overrideRedirect
            && w.geometry.contains(point);
    });
}

std::optional<X11Session::Window> TavrinProcess::dialog(const QString &title) const
{
    return m_session.findWindow([&](const X11Session::Window &w) {
        return w.className.compare("tavrin", Qt::CaseInsensitive) == 0 && w.type == "DIALOG"
            && w.name == title;
    });
}

bool TavrinProcess::waitForDialogWithKeys(const QString &title) const
{
    // A dialog can be visible before it has the focus, and keys sent in between would go
    // elsewhere.
    return waitUntil([&] {
        const auto shown = dialog(title);
        return shown && m_session.inputFocus() == shown->id;
    });
}

bool TavrinProcess::saveAs(const QString &fileName, int filterIndex)
{
    clickToolControl("按钮3");
    if (!waitForDialogWithKeys(QStringLiteral("保存的文件名")))
        return false;
    const QRect area = dialog(QStringLiteral("保存的文件名"))->geometry;
    if (filterIndex > 0) {
        // The file-type list sits in the dialog's bottom row.
        const QPoint combo(area.center().x(), area.bottom() - 22);
        m_session.xdotool(
            { "mousemove", QString::number(combo.x()), QString::number(combo.y()), "click", "1" });
        // The pause gives the list time to open. The Downs count from the entry selected at that
        // moment, the first one in a fresh dialog.
        QStringList keys { "sleep", "0.3", "key", "--delay", "50" };
        for (int i = 0; i < filterIndex; ++i)
            keys << "Down";
        keys << "Return";
        m_session.xdotool(keys);
        // Back to the name field.
        const QPoint name(area.center().x(), area.bottom() - 52);
        m_session.xdotool(
            { "mousemove", QString::number(name.x()), QString::number(name.y()), "click", "1" });
    }
    // In both branches true means that the keys were sent, not that a file was written.
    if (fileName.isEmpty())
        return m_session.xdotool({ "key", "Escape" });
    return m_session.xdotool({ "type", "--delay", "5", fileName })
        && m_session.xdotool({ "key", "Return" });
}

QRect resultNoticeArea(const QImage &screen, const QImage &frozen)
{
    // From 200 to 50 pixels above the bottom edge: rows 880 to 1029 on a screen 1080 high.
    const QRect band(0, screen.height() - 200, screen.width(), 150);
    QRect found;
    for (int y = band.top(); y <= band.bottom(); y += 2) {
        for (int x = band.left(); x <= band.right(); x += 2) {
            // Dark alone is not enough, since the frozen picture may be dark there too. The mask
            // leaves the unused alpha byte out of the comparison.
            if (qGray(screen.pixel(x, y)) < 60
                && (screen.pixel(x, y) & 0xffffff) != (frozen.pixel(x, y) & 0xffffff))
                found |= QRect(x, y, 1, 1);
        }
    }
    // `found` is the box around all matching pixels, sampled at every second one. A small box,
    // such as that of a thin stroke, does not count as the notice.
    return found.width() > 100 && found.height() > 16 ? found : QRect();
}

QImage desktopPattern(QSize size, int variant)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Writing whole QRgb values into the line relies on Format_RGB32, which stores a pixel in
        // 32 bits.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(
                (x * 7 + variant * 90) & 255, (y * 5) & 255, ((x / 64 + y / 64) * 37 + 60) & 255);
    }
    return image;
}

bool inBlocks(const QImage &shown, const QRect &area, int side)
{
    for (int top = area.top(); top + side <= area.bottom(); top += side)
        for (int left = area.left(); left + side <= area.right(); left += side) {
            // Pixels are compared with their own square's corner, so neighbouring squares may have
            // the same colour or different ones. `side` must be positive, or the loops do not
            // advance.
            const QRgb first = shown.pixel(left, top);
            for (int y = top; y < top + side; ++y)
                for (int x = left; x < left + side; ++x)
                    if (shown.pixel(x, y) != first)
                        return false;
        }
    return true;
}

int differingPixels(
    const QImage &actual, const QImage &expected, const QRect &region, int tolerance)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            // A difference equal to the tolerance still passes: with 2, red 100 against 102
            // matches and 103 does not. A pixel counts once however many channels differ, and
            // alpha is ignored. The region has to lie inside both images.
            if (qAbs(qRed(a) - qRed(e)) > tolerance || qAbs(qGreen(a) - qGreen(e)) > tolerance
                || qAbs(qBlue(a) - qBlue(e)) > tolerance)
                ++count;
        }
    }
    return count;
}

std::optional<X11Session::Window> TavrinProcess::palette() const
{
    // Recognised by size alone among the program's popups, so another large menu of the program
    // would match as well.
    return m_session.findWindow([](const X11Session::Window &w) {
        return w.className.compare("tavrin", Qt::CaseInsensitive) == 0 && w.overrideRedirect
            && w.geometry.width() > 60 && w.geometry.height() > 60;
    });
}

bool TavrinProcess::openColourDialog()
{
    clickToolControl("颜色选择");
    if (!waitUntil([&] { return palette().has_value(); }))
        return false;
    // "其他颜色…" is the palette's last row.
    const QRect menu = palette()->geometry;
    // Twelve pixels above the lower edge falls within the last row, however many rows of swatches
    // lie above it.
    m_session.xdotool({ "mousemove", QString::number(menu.center().x()),
        QString::number(menu.bottom() - 12), "sleep", "0.05", "click", "1" });
    return waitUntil([&] { return dialog(QStringLiteral("画笔颜色")).has_value(); });
}
