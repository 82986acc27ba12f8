// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InkShape.h"
#include "platform/WindowShape.h"
#include "surface/Document.h"
#include "tests/support/PenStrokes.h"

#include <QWidget>
#include <QtTest>

namespace {

void drawStroke(Document &document, int index)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= 10; ++i)
        points.push_back(QPointF(20 + i * 27, 30 + index * 45 + (i % 3) * 6));
    drawPenStroke(document, QColor(200, 30, 30), 4 + index, points);
}

} // namespace

// The window's shape, sent whole once and then tile by tile as the ink and what shows over it
// change, ends up as a shape sent whole would be.
class InkShapeTest : public QObject
{
    Q_OBJECT
private slots:
    void endsAsIfSentWhole_data()
    {
        // s: a stroke, u: undo, c: clear, m: the marker over the ink moves, h: it hides,
        // a: the shape set otherwise (all of the window showed) and then followed again.
        QTest::addColumn<QString>("steps");
        QTest::newRow("strokes") << "s s s";
        QTest::newRow("a stroke undone") << "s s u";
        QTest::newRow("cleared") << "s s c";
        QTest::newRow("the marker moves across tiles") << "s m m s m";
        QTest::newRow("the marker hides") << "s m h";
        QTest::newRow("shown whole between") << "s a s u";
    }

    void endsAsIfSentWhole()
    {
        QFETCH(QString, steps);
        Document document;
        document.setSize(QSize(360, 260), 1);
        document.setSeeThrough(true);
        QWidget window;
        window.resize(380, 280);
        WindowShape shape(window);
        InkShape inkShape;
        inkShape.reset(document);
        QObject::connect(&document, &Document::changed, &document,
            [&](const QRectF &area) { inkShape.inkChanged(area.toAlignedRect()); });
        // The surface lies at an offset in its window, as below a panel.
        const QPoint at(7, 11);
        QRegion marker;
        int strokes = 0, moves = 0;
        inkShape.send(shape, document, at, marker);
        for (const QString &step : steps.split(' ')) {
            if (step == "s")
                drawStroke(document, strokes++);
            else if (step == "u")
                document.undo();
            else if (step == "c")
                document.clear();
            else if (step == "m")
                marker = QRect(40 + 130 * moves++, 60, 24, 24);
            else if (step == "h")
                marker = QRegion();
            else {
                shape.showAll();
                inkShape.sendWholeNext();
            }
            inkShape.send(shape, document, at, marker);
        }
        InkRegion afresh;
        afresh.recompute(document);
        const QRegion expected = afresh.region().translated(at) + marker;
        QCOMPARE(window.mask() & window.rect(), expected & window.rect());
        QVERIFY(!(steps.endsWith('s') && expected.isEmpty()));
    }
};

QTEST_MAIN(InkShapeTest)
#include "test_ink_shape.moc"
