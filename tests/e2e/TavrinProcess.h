// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CheckedProcess.h"
#include "X11Session.h"

#include <QProcess>
#include <csignal>

// The real program running in an X11Session, driven as a user would drive it.
class TavrinProcess
{
public:
    // `variables` ("NAME=value") are set for the program beside the desktop's own.
    explicit TavrinProcess(X11Session &session, bool expectTrayIcon = true,
        const QString &binary = QStringLiteral(TAVRIN_BINARY), const QStringList &variables = {},
        const QStringList &arguments = {});

    bool isRunning() const { return m_process.isRunning(); }
    qint64 pid() const { return m_process.pid(); }
    QRect trayIcon() const { return m_trayIcon; }
    QString errorOutput() { return m_process.errorOutput(); }
    // How the program ended: see CheckedProcess, which also checks it when the test did not.
    int waitForExit(int timeoutMs = 10000) { return m_process.waitForExit(timeoutMs); }
    int stop(int signal = SIGTERM) { return m_process.stop(signal); }
    void signal(int number) { m_process.signal(number); }

    // Where the icon is, for a panel that draws it itself (a StatusNotifierItem).
    void setTrayIcon(const QRect &icon) { m_trayIcon = icon; }
    void clickTray(int button);
    // Starts the program a second time, which tells this one and ends: whether it ended well.
    bool startAgain();
    struct Run
    {
        int exitCode = -1; // -1: it did not end by itself in time
        QString output;
        QString errorOutput;
    };
    // Starts the program again with these arguments and waits for it to end.
    Run runAgain(const QStringList &arguments);
    void chooseTrayMenuItem(int item); // 1 to 3, from the top; 3 is the exit
    // The same in a menu the panel draws: opened with a right click, the item chosen by keys.
    bool choosePanelMenuItem(int item);
    std::optional<X11Session::Window> drawingWindow() const;
    std::optional<X11Session::Window> toolWindow() const;
    std::optional<X11Session::Window> toolStrip() const;
    // On: both windows shown and the keyboard in one of the program's windows, which all carry
    // the keys, so keys sent next count.
    bool waitForDrawingMode(bool on, int timeoutMs = 10000) const;
    // Clicks the tool strip's button for the tool at this place in the strip.
    bool clickToolStripButton(int index);
    // A control of the tool window, by its name, in screen coordinates.
    QPoint toolControl(const QString &name) const;
    void clickToolControl(const QString &name);
    // Drags with the primary button through the points, one motion per point.
    void drag(const QList<QPoint> &points);
    // Presses the primary button at (fromX, y) and moves right to toX in 10-pixel steps, a
    // person's pace, without letting go.
    void holdAlong(int y, int fromX, int toX);
    // A popup of the program (a menu) that covers the point.
    std::optional<X11Session::Window> popupAt(const QPoint &point) const;
    // A dialog of the program by its title.
    std::optional<X11Session::Window> dialog(const QString &title) const;
    // Keys typed next go to it, as they would for a user who types once it shows.
    bool waitForDialogWithKeys(const QString &title) const;
    // Presses the save button and answers the dialog: a name (an empty one cancels), after
    // choosing the file type at that place in the list when it is not the first.
    bool saveAs(const QString &fileName, int filterIndex = 0);
    // Another program's window has the keyboard; a tray click switches on and Esc off: whether
    // the keyboard is with that window again then.
    bool keyboardReturnsAfterSwitchingOff();
    // Picks a colour from the pen colour palette, by its place in the palette.
    bool choosePaletteColour(int index);
    // The pen colour palette, once it is open.
    std::optional<X11Session::Window> palette() const;
    // Opens the colour dialog through the palette's last row, "其他颜色…".
    bool openColourDialog();

private:
    X11Session &m_session;
    CheckedProcess m_process;
    QRect m_trayIcon;
};

// Where the notice after a save or a copy shows over the drawing: the part of the band above the
// panel in which the screen is dark and differs from the frozen picture. Empty when it is not
// there.
QRect resultNoticeArea(const QImage &screen, const QImage &frozen);
// A desktop picture in which every pixel's colour tells its position.
QImage desktopPattern(QSize size, int variant = 0);
// How many pixels of `region` differ from `expected` by more than `tolerance` in any channel.
int differingPixels(
    const QImage &actual, const QImage &expected, const QRect &region, int tolerance = 0);
// Whether the area, from its top-left corner, is squares of `side` pixels, each of one colour.
bool inBlocks(const QImage &shown, const QRect &area, int side);
