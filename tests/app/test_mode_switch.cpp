/*
 * Pins down two pieces of mode logic: the step lists and captions ModeSwitch gives back, and what
 * DrawingModeState says should show. Slots with a _data partner run once per row of that partner's
 * table. Step lists are compared as whole vectors, so a missing, extra or reordered step fails.
 * The state test replays event letters on a fresh object and looks only at the end, so a state in
 * the middle is checked only by a row that stops there.
 */
#include "app/DrawingModeState.h"
#include "app/ModeSwitch.h"

#include <QtTest>

using Steps = std::vector<ModeStep>;
// Makes the vector known to Qt's meta-type system, through which test tables store their columns.
// The macro has to stay at global scope.
Q_DECLARE_METATYPE(Steps)

class ModeSwitchTest : public QObject
{
    Q_OBJECT
private slots:
    void trayToggle_data()
    {
        QTest::addColumn<bool>("drawingWindowVisible");
        QTest::addColumn<Steps>("steps");
        // Switching on writes the caption before the snapshot and shows the tool window last;
        // switching off from the tray keeps the strokes.
        QTest::newRow("off -> on") << false
                                   << Steps { ModeStep::CaptionOn, ModeStep::FreezeScreen,
                                          ModeStep::ShowDrawingWindow, ModeStep::ShowToolWindow };
        QTest::newRow("on -> off") << true
                                   << Steps { ModeStep::HideDrawingWindow, ModeStep::HideToolWindow,
                                          ModeStep::CaptionOffFromTray };
    }

    void trayToggle()
    {
        QFETCH(bool, drawingWindowVisible);
        QFETCH(Steps, steps);
        QCOMPARE(ModeSwitch::trayToggle(drawingWindowVisible), steps);
    }

    // The switch in the tool window decides by its caption, not by what is visible. In this table
    // only the exact text 写字 gives the show-again list.
    void toolWindowSwitch_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Steps>("steps");
        const Steps off { ModeStep::HideDrawingWindow, ModeStep::HideToolWindow,
            ModeStep::CaptionOffFromToolWindow, ModeStep::ClearDrawing };
        QTest::newRow("at start") << QStringLiteral("关闭写字") << off;
        QTest::newRow("after switching on") << QStringLiteral("关闭写字 ") << off;
        // CaptionOffFromTray writes this text, so the next press after a tray switch-off gives the
        // off list again, ClearDrawing included.
        QTest::newRow("tray switched off, trailing space") << QStringLiteral("写字 ") << off;
        // CaptionOffFromToolWindow leaves exactly this text, so a second press brings the drawing
        // window back. FreezeScreen is absent, which keeps the earlier picture.
        QTest::newRow("exactly 写字: show again, no new picture")
            << QStringLiteral("写字") << Steps { ModeStep::ShowDrawingWindow, ModeStep::CaptionOn };
        QTest::newRow("leading space is not a match") << QStringLiteral(" 写字") << off;
    }

    void toolWindowSwitch()
    {
        QFETCH(QString, caption);
        QFETCH(Steps, steps);
        QCOMPARE(ModeSwitch::toolWindowSwitch(caption), steps);
    }

    // toolWindowSwitch reads these captions back, so a space here is part of the logic: trimming
    // the tray's caption would turn the next press from off into show again.
    void captionsAreExact()
    {
        QCOMPARE(ModeSwitch::captionFor(ModeStep::CaptionOn), QStringLiteral("关闭写字 "));
        QCOMPARE(ModeSwitch::captionFor(ModeStep::CaptionOffFromTray), QStringLiteral("写字 "));
        QCOMPARE(
            ModeSwitch::captionFor(ModeStep::CaptionOffFromToolWindow), QStringLiteral("写字"));
        QCOMPARE(ModeSwitch::captionAtStart, QStringLiteral("关闭写字"));
    }

    // What shows after a sequence of events, one letter each: s begins switching on, o ends it
    // on, x switches off, w and r start and end a wait for the picture, S and T open and close a
    // save's question, D and E another question. Shown: drawing window, waiting page, tool
    // windows.
    void stateSaysWhatShows_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("shown"); // "dwt", a dash for each thing hidden
        QTest::newRow("off") << ""
                             << "---";
        QTest::newRow("switching") << "s"
                                   << "---";
        // Compare with the row before: while switching, it is the wait that brings up the drawing
        // window.
        QTest::newRow("switching, waiting") << "sw"
                                            << "dw-";
        QTest::newRow("on after a wait") << "swro"
                                         << "d-t";
        QTest::newRow("on") << "so"
                            << "d-t";
        QTest::newRow("off again") << "sox"
                                   << "---";
        QTest::newRow("save open") << "soS"
                                   << "d--";
        QTest::newRow("save answered") << "soST"
                                       << "d-t";
        QTest::newRow("off during a save, answered") << "soSxT"
                                                     << "---";
        QTest::newRow("off and on during a save") << "soSxsoT"
                                                  << "d-t";
        // The save question outlives switching off and on. Until T arrives the tool windows stay
        // hidden, even after the second o.
        QTest::newRow("off and on during a save, still open") << "soSxso"
                                                              << "d--";
        QTest::newRow("another question keeps the windows") << "soD"
                                                            << "d-t";
        QTest::newRow("off during another question, answered") << "soDxE"
                                                               << "---";
        QTest::newRow("off while waiting") << "swx"
                                           << "---";
        // x hides everything but does not end the wait, so the second s shows the waiting page
        // without a new w.
        QTest::newRow("on again while the same wait goes on") << "swxs"
                                                              << "dw-";
        // A plain counter would go from 0 to -1 on T and back to 0 on S, and the tool windows
        // would wrongly stay. The close without an open must leave no trace.
        QTest::newRow("an answer never opened is no question") << "soTS"
                                                               << "d--";
    }

    void stateSaysWhatShows()
    {
        QFETCH(QString, events);
        QFETCH(QString, shown);
        DrawingModeState state;
        using Dialog = DrawingModeState::Dialog;
        // A letter without a case is skipped silently, so a typo in a row drops that event.
        for (const QChar event : events) {
            switch (event.toLatin1()) {
            case 's':
                state.beginSwitching();
                break;
            case 'o':
                state.switchOn();
                break;
            case 'x':
                state.switchOff();
                break;
            case 'w':
                state.setWaitingForPicture(true);
                break;
            case 'r':
                state.setWaitingForPicture(false);
                break;
            case 'S':
                state.openDialog(Dialog::Save);
                break;
            case 'T':
                state.closeDialog(Dialog::Save);
                break;
            case 'D':
                state.openDialog(Dialog::Other);
                break;
            case 'E':
                state.closeDialog(Dialog::Other);
                break;
            }
        }
        // Joining the three answers makes a failure print the whole state, such as d-- against
        // d-t.
        const QString seen = QString(state.drawingWindowShown() ? "d" : "-")
            + (state.waitingNoticeShown() ? "w" : "-") + (state.toolWindowsShown() ? "t" : "-");
        QCOMPARE(seen, shown);
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not a header.
QTEST_MAIN(ModeSwitchTest)
#include "test_mode_switch.moc"
