// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Desktop.h"

#include <QtTest>

// Where the desktop lies in a picture of the whole X11 root window.
class DesktopTest : public QObject
{
    Q_OBJECT
private slots:
    // In each row `desktop` is in scaled units, while `root` and `area` are in device pixels. The
    // column names must match those fetched in deviceArea().
    void deviceArea_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("root");
        QTest::addColumn<QRect>("area");
        QTest::newRow("the root is the desktop")
            << QRect(0, 0, 1920, 1080) << 1.0 << QSize(1920, 1080) << QRect(0, 0, 1920, 1080);
        QTest::newRow("a projector's room left in the root")
            << QRect(0, 0, 1920, 1080) << 1.0 << QSize(3840, 1080) << QRect(0, 0, 1920, 1080);
        // The offset must survive: the area starts at x 1920, not at 0.
        QTest::newRow("only the monitor on the right")
            << QRect(1920, 0, 1920, 1080) << 1.0 << QSize(3840, 1080) << QRect(1920, 0, 1920, 1080);
        // 960x540 times 2 is 1920x1080.
        QTest::newRow("scale 2") << QRect(0, 0, 960, 540) << 2.0 << QSize(1920, 1080)
                                 << QRect(0, 0, 1920, 1080);
        // 2560x1600 at 1.5 is 1706.7x1066.7, rounded to 1707x1067.
        QTest::newRow("scale 1.5 rounded up")
            << QRect(0, 0, 1707, 1067) << 1.5 << QSize(2560, 1600) << QRect(0, 0, 2560, 1600);
        // An empty desktop gives an empty area, although the root has a size.
        QTest::newRow("no screen") << QRect() << 1.0 << QSize(1920, 1080) << QRect();
    }

    // The root's size bounds the result: 1707 x 1.5 is 2560.5 and 1067 x 1.5 is 1600.5, yet the
    // area expected there is 2560x1600.
    void deviceArea()
    {
        QFETCH(QRect, desktop);
        QFETCH(qreal, scale);
        QFETCH(QSize, root);
        QFETCH(QRect, area);
        QCOMPARE(deviceAreaOf(desktop, scale, root), area);
    }
};

QTEST_MAIN(DesktopTest)
#include "test_desktop.moc"
