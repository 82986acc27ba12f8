// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/LaserTrail.h"

#include <QtTest>

// The laser's trails: whole while held, fading over a second after the release, then gone;
// bounded however long the pointer is dragged.
class LaserTrailTest : public QObject
{
    Q_OBJECT
private slots:
    void opacityOverTime_data()
    {
        QTest::addColumn<qint64>("releasedAfter"); // -1: still held
        QTest::addColumn<qint64>("lookedAt");
        QTest::addColumn<qreal>("opacity"); // 0: not drawn
        QTest::addColumn<bool>("fading");
        QTest::newRow("held long") << qint64(-1) << qint64(60000) << 1.0 << false;
        QTest::newRow("just released") << qint64(500) << qint64(500) << 1.0 << true;
        QTest::newRow("half faded") << qint64(500) << qint64(1000) << 0.5 << true;
        QTest::newRow("nearly gone") << qint64(500) << qint64(1490) << 0.01 << true;
        QTest::newRow("gone at a second") << qint64(500) << qint64(1500) << 0.0 << false;
        QTest::newRow("gone long after") << qint64(500) << qint64(4000) << 0.0 << false;
    }

    void opacityOverTime()
    {
        QFETCH(qint64, releasedAfter);
        QFETCH(qint64, lookedAt);
        QFETCH(qreal, opacity);
        QFETCH(bool, fading);
        LaserTrail trail;
        trail.press({ 10, 10 }, 0);
        trail.move({ 50, 10 }, 100);
        if (releasedAfter >= 0)
            trail.release(releasedAfter);
        const auto pieces = trail.visible(lookedAt);
        QCOMPARE(pieces.isEmpty(), opacity == 0);
        if (!pieces.isEmpty()) {
            QVERIFY(qAbs(pieces.first().opacity - opacity) < 1e-6);
            QCOMPARE(pieces.first().points, QVector<QPointF>({ { 10, 10 }, { 50, 10 } }));
        }
        QCOMPARE(trail.fading(lookedAt), fading);
    }

    // A new drag while the last one fades: both show, each at its own opacity; the faded one is
    // forgotten, the held one stays.
    void trailsFadeEachOnItsOwn()
    {
        LaserTrail trail;
        trail.press({ 0, 0 }, 0);
        trail.release(100);
        trail.press({ 5, 5 }, 600);
        trail.move({ 9, 9 }, 700);
        auto pieces = trail.visible(700);
        QCOMPARE(pieces.size(), 2);
        QVERIFY(qAbs(pieces.at(0).opacity - 0.4) < 1e-6);
        QCOMPARE(pieces.at(1).opacity, 1.0);
        trail.forgetFaded(1200);
        QCOMPARE(trail.pointCount(), 2);
        QCOMPARE(trail.visible(1200).size(), 1);
        // A move after the release adds nothing.
        trail.release(1300);
        trail.move({ 20, 20 }, 1310);
        QCOMPARE(trail.pointCount(), 2);
    }

    // A drag of any length, and any number of drags, keeps at most the bound: the newest
    // points, the ones under the pointer.
    void boundedHoweverLong()
    {
        LaserTrail trail;
        for (int drag = 0; drag < 40; ++drag) {
            trail.press({ 0, qreal(drag) }, drag * 10);
            for (int i = 1; i < 3000; ++i)
                trail.move({ qreal(i), qreal(drag) }, drag * 10 + 1);
            trail.release(drag * 10 + 2);
        }
        trail.press({ 0, 0 }, 500);
        for (int i = 1; i < 10000; ++i)
            trail.move({ qreal(i), -1 }, 501);
        QVERIFY(trail.pointCount() <= LaserTrail::maxPoints);
        const auto pieces = trail.visible(501);
        QVERIFY(pieces.size() <= LaserTrail::maxTrails);
        QCOMPARE(pieces.last().points.last(), QPointF(9999, -1));
        QCOMPARE(pieces.last().opacity, 1.0);
    }
};

QTEST_GUILESS_MAIN(LaserTrailTest)
#include "test_laser_trail.moc"
