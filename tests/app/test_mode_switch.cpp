// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DrawingModeState.h"

#include <QtTest>

namespace {

// Drives the state through events, one letter each: s begins switching on, o ends it on, x
// switches off from the tray (or Esc, a second start), t from the tool window's switch, w and r
// start and end a wait for the picture, S and T open and close a save's question, D and E
// another question.
void apply(DrawingModeState &state, const QString &events)
{
    using Dialog = DrawingModeState::Dialog;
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
        case 't':
            state.switchOff(DrawingModeState::OffBy::ToolWindow);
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
}

} // namespace

class ModeSwitchTest : public QObject
{
    Q_OBJECT
private slots:
    // The switch button's caption after a sequence of events (see apply()). The texts are
    // exact, spaces included.
    void theCaptionSaysHowDrawingModeWentOff_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("caption");
        QTest::newRow("at start") << "" << QStringLiteral("关闭写字");
        QTest::newRow("switching on") << "s" << QStringLiteral("关闭写字 ");
        QTest::newRow("on") << "so" << QStringLiteral("关闭写字 ");
        QTest::newRow("off from the tray") << "sox" << QStringLiteral("写字 ");
        QTest::newRow("off from the tool window") << "sot" << QStringLiteral("写字");
        QTest::newRow("the tray while switching on") << "sx" << QStringLiteral("写字 ");
        QTest::newRow("tool window after the tray") << "soxt" << QStringLiteral("写字");
        QTest::newRow("on again after the tool window") << "sotso" << QStringLiteral("关闭写字 ");
        QTest::newRow("tray after the tool window") << "sotsox" << QStringLiteral("写字 ");
    }

    void theCaptionSaysHowDrawingModeWentOff()
    {
        QFETCH(QString, events);
        QFETCH(QString, caption);
        DrawingModeState state;
        apply(state, events);
        QCOMPARE(state.switchCaption(), caption);
    }

    // The magnifier enlarges the frozen picture only: going live ends it, and it stays off.
    void liveModeEndsTheMagnifier()
    {
        DrawingModeState state;
        state.beginSwitching();
        state.switchOn();
        state.setMagnifying(true);
        QVERIFY(state.isMagnifying());
        state.setLive(true);
        QVERIFY(!state.isMagnifying());
        state.setMagnifying(true);
        QVERIFY(!state.isMagnifying());
        state.setLive(false);
        state.setMagnifying(true);
        QVERIFY(state.isMagnifying());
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
        apply(state, events);
        const QString seen = QString(state.drawingWindowShown() ? "d" : "-")
            + (state.waitingNoticeShown() ? "w" : "-") + (state.toolWindowsShown() ? "t" : "-");
        QCOMPARE(seen, shown);
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not a header.
QTEST_MAIN(ModeSwitchTest)
#include "test_mode_switch.moc"
