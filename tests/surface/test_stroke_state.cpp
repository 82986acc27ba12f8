// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/StrokeState.h"

#include <QtTest>

// Each case is a sequence of events: "p" press (with the pen width then in force), "P" a press
// with its place too ("P width x y"), "m x y" move,
// "r" release; the expected segments and, for each stroke a release ends, the width it was drawn
// at: the one in force at its press.
using Segments = QList<QPair<QPoint, QPoint>>;
Q_DECLARE_METATYPE(Segments)

class StrokeStateTest : public QObject
{
    Q_OBJECT
private slots:
    void sequences_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<Segments>("segments");
        QTest::addColumn<QList<int>>("strokeWidths");

        using S = Segments;
        QTest::newRow("moves without a press draw nothing")
            << "m 5 5;m 9 9" << S {} << QList<int> {};
        QTest::newRow("first move joins itself, then segments connect")
            << "p 5;m 10 10;m 20 15;m 30 15;r"
            << S { { { 10, 10 }, { 10, 10 } }, { { 10, 10 }, { 20, 15 } },
                   { { 20, 15 }, { 30, 15 } } }
            << QList<int> { 5 };
        QTest::newRow("press and release without a move leave no mark")
            << "p 5;r" << S {} << QList<int> { 5 };
        QTest::newRow("the stroke never reaches back to where the press was")
            << "p 5;m 50 50;r;p 5;m 80 80"
            << S { { { 50, 50 }, { 50, 50 } }, { { 80, 80 }, { 80, 80 } } } << QList<int> { 5 };
        QTest::newRow("left edge: x = 0 is a point like any other")
            << "p 5;m 0 40;m 3 50" << S { { { 0, 40 }, { 0, 40 } }, { { 0, 40 }, { 3, 50 } } }
            << QList<int> {};
        QTest::newRow("top edge: y = 0 is a point like any other")
            << "p 5;m 40 0;m 50 2" << S { { { 40, 0 }, { 40, 0 } }, { { 40, 0 }, { 50, 2 } } }
            << QList<int> {};
        QTest::newRow("a release that follows no press ends no stroke")
            << "r;m 3 3" << S {} << QList<int> {};
        QTest::newRow("a release elsewhere: moves go on drawing until a release here")
            << "p 7;m 10 10;m 12 10;p 7;m 14 10;r;m 20 20"
            << S { { { 10, 10 }, { 10, 10 } }, { { 10, 10 }, { 12, 10 } },
                   { { 12, 10 }, { 14, 10 } } }
            << QList<int> { 7 };
        // Where the press was is known: the stroke starts there, also when a busy toolkit merged
        // every motion of a quick stroke into one.
        QTest::newRow("from the press's place")
            << "P 5 100 100;m 110 100;m 120 104;r"
            << S { { { 100, 100 }, { 110, 100 } }, { { 110, 100 }, { 120, 104 } } }
            << QList<int> { 5 };
        QTest::newRow("one merged motion is still a stroke from the press")
            << "P 5 300 400;m 700 400;r" << S { { { 300, 400 }, { 700, 400 } } }
            << QList<int> { 5 };
        QTest::newRow("each stroke is drawn at the width of its own press")
            << "p 5;m 1 1;r;p 12;m 2 2;r" << S { { { 1, 1 }, { 1, 1 } }, { { 2, 2 }, { 2, 2 } } }
            << QList<int> { 5, 12 };
    }

    void sequences()
    {
        QFETCH(QString, events);
        QFETCH(Segments, segments);
        QFETCH(QList<int>, strokeWidths);

        StrokeState state;
        Segments drawn;
        QList<int> ended;
        for (const QString &event : events.split(';')) {
            const QStringList words = event.split(' ');
            if (words[0] == "p") {
                state.press(words[1].toInt());
            } else if (words[0] == "P") {
                state.press(words[1].toInt(), QPointF(words[2].toInt(), words[3].toInt()));
            } else if (words[0] == "m") {
                if (const auto segment = state.move(QPoint(words[1].toInt(), words[2].toInt())))
                    drawn.append({ segment->from.toPoint(), segment->to.toPoint() });
            } else if (const auto width = state.release()) {
                ended.append(*width);
            }
        }
        QCOMPARE(drawn, segments);
        QCOMPARE(ended, strokeWidths);
    }

    void releaseEndsTheStrokeAndForgetsTheLastPoint()
    {
        StrokeState state;
        state.press(5);
        state.move(QPoint(3, 4));
        QVERIFY(state.drawing());
        state.release();
        QVERIFY(!state.drawing());
        // The next stroke starts on its own, not joined to where the last one ended.
        state.press(5);
        QCOMPARE(state.move(QPoint(9, 9)), (Segment { QPoint(9, 9), QPoint(9, 9) }));
    }
};

QTEST_MAIN(StrokeStateTest)
#include "test_stroke_state.moc"
