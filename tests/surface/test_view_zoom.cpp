// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/ViewZoom.h"

#include <QtTest>

// The magnifier's geometry on a 1000 by 600 view.
class ViewZoomTest : public QObject
{
    Q_OBJECT
private slots:
    // The view starts at 1x with its origin at (0, 0), so holding the point p in place at factor f
    // puts the origin at p - p / f. The expected origins below come from that formula.
    void zoomAround_data()
    {
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<QPointF>("around");
        QTest::addColumn<qreal>("expectedFactor");
        QTest::addColumn<QPointF>("expectedOrigin");
        // 500 - 500 / 2 = 250 and 300 - 300 / 2 = 150.
        QTest::newRow("2x around the centre")
            << 2.0 << QPointF(500, 300) << 2.0 << QPointF(250, 150);
        QTest::newRow("2x around the top-left corner")
            << 2.0 << QPointF(0, 0) << 2.0 << QPointF(0, 0);
        QTest::newRow("2x around the bottom-right corner")
            << 2.0 << QPointF(1000, 600) << 2.0 << QPointF(500, 300);
        // 10 - 10 / 4 = 7.5, so the visible part begins right of 0 and stays inside the view.
        QTest::newRow("4x near the left edge keeps the edge in view")
            << 4.0 << QPointF(10, 300) << 4.0 << QPointF(7.5, 225);
        // The origin has to follow the capped factor, not the requested 20: 500 - 500 / 8 = 437.5.
        QTest::newRow("no more than 8x")
            << 20.0 << QPointF(500, 300) << 8.0 << QPointF(437.5, 262.5);
        QTest::newRow("never below 1x") << 0.5 << QPointF(500, 300) << 1.0 << QPointF(0, 0);
    }

    void zoomAround()
    {
        QFETCH(qreal, factor);
        QFETCH(QPointF, around);
        QFETCH(qreal, expectedFactor);
        QFETCH(QPointF, expectedOrigin);
        ViewZoom zoom;
        zoom.setViewSize(QSizeF(1000, 600));
        // Read before the zoom; taken afterwards, the last check would compare the result with
        // itself.
        const QPointF under = zoom.toDocument(around);
        zoom.zoomAround(factor, around);
        QCOMPARE(zoom.factor(), expectedFactor);
        QCOMPARE(zoom.origin(), expectedOrigin);
        // What was under the pointer stays there.
        QCOMPARE(zoom.toDocument(around), under);
    }

    void stepsAddUpAroundThePointer()
    {
        ViewZoom zoom;
        zoom.setViewSize(QSizeF(1000, 600));
        const QPointF pointer(700, 200);
        // 1.25 to the fifth is about 3.05, well below the cap of 8, so every step really zooms.
        for (int i = 0; i < 5; ++i)
            zoom.zoomAround(zoom.factor() * 1.25, pointer);
        QCOMPARE(zoom.toDocument(pointer), QPointF(700, 200));
        QCOMPARE(zoom.toView(zoom.toDocument(QPointF(123, 456))), QPointF(123, 456));
        // The factor is absolute, not relative to the current one: 1 undoes all five steps,
        // whatever the pointer.
        zoom.zoomAround(1, pointer);
        QCOMPARE(zoom.origin(), QPointF(0, 0));
        QVERIFY(!zoom.isZoomed());
    }
};

QTEST_MAIN(ViewZoomTest)
#include "test_view_zoom.moc"
