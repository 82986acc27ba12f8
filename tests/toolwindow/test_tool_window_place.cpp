// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolwindow/ToolWindowPlace.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

const QRect monitor(0, 0, 1280, 800);
const QSize frame(273, 114);

} // namespace

class ToolWindowPlaceTest : public QObject
{
    Q_OBJECT
private slots:
    void theWindowOpensAwayFromThePointer_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<std::optional<QPoint>>("movedTo");
        QTest::addColumn<QPoint>("expected");
        const std::optional<QPoint> never;
        // The tray in the bottom-right corner: the top-left, as always.
        QTest::newRow("tray at the bottom right")
            << monitor << QPoint(1270, 790) << never << QPoint(10, 10);
        QTest::newRow("pointer in the middle")
            << monitor << QPoint(640, 400) << never << QPoint(10, 10);
        QTest::newRow("pointer at the top left")
            << monitor << QPoint(100, 80) << never << QPoint(1280 - 10 - 273, 800 - 10 - 114);
        QTest::newRow("pointer at the bottom left")
            << monitor << QPoint(100, 700) << never << QPoint(1280 - 10 - 273, 10);
        QTest::newRow("pointer at the top right")
            << monitor << QPoint(1200, 50) << never << QPoint(10, 800 - 10 - 114);
        // The main monitor the second of two side by side: its own corners; its top left while
        // the pointer is on the other one.
        QTest::newRow("main monitor on the right") << QRect(1280, 0, 1920,
            1080) << QPoint(1400, 100) << never << QPoint(1280 + 1920 - 10 - 273, 1080 - 10 - 114);
        QTest::newRow("pointer on the other monitor")
            << QRect(1280, 0, 1920, 1080) << QPoint(100, 700) << never << QPoint(1290, 10);
        QTest::newRow("moved by the user")
            << monitor << QPoint(100, 80) << std::optional<QPoint>(QPoint(500, 300))
            << QPoint(500, 300);
        // A place on a monitor unplugged since: the corner instead.
        QTest::newRow("moved onto a monitor now gone")
            << monitor << QPoint(1200, 700) << std::optional<QPoint>(QPoint(2000, 300))
            << QPoint(10, 10);
    }

    void theWindowOpensAwayFromThePointer()
    {
        QFETCH(QRect, monitor);
        QFETCH(QPoint, pointer);
        QFETCH(std::optional<QPoint>, movedTo);
        QFETCH(QPoint, expected);
        const QRect desktop = monitor.united(QRect(0, 0, 1280, 800));
        QCOMPARE(ToolWindowPlace::choose(monitor, frame, pointer, movedTo, desktop), expected);
    }

    void theStripGoesBelowUnlessThereIsNoRoom_data()
    {
        QTest::addColumn<QRect>("tool");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("top corner") << QRect(QPoint(10, 10), frame) << QPoint(10, 10 + 114 + 3);
        QTest::newRow("bottom corner") << QRect(QPoint(10, 676), frame) << QPoint(10, 676 - 3 - 35);
        // Just room below: the strip's last row on the monitor's last row.
        QTest::newRow("just room")
            << QRect(QPoint(10, 800 - 35 - 3 - 114), frame) << QPoint(10, 800 - 35);
    }

    // The strip is wider than the tool window: in the right-hand corners it ends at the
    // monitor's edge.
    void theStripStaysOnTheMonitor()
    {
        const QRect tool(QPoint(1280 - 10 - 273, 800 - 10 - 114), frame);
        QCOMPARE(ToolStripPlace::choose(tool, QSize(355, 35), monitor),
            QPoint(1280 - 355, tool.top() - 3 - 35));
    }

    void theStripGoesBelowUnlessThereIsNoRoom()
    {
        QFETCH(QRect, tool);
        QFETCH(QPoint, expected);
        QCOMPARE(ToolStripPlace::choose(tool, QSize(355, 35), monitor), expected);
    }
};

QTEST_MAIN(ToolWindowPlaceTest)
#include "test_tool_window_place.moc"
