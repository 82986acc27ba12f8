// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Document.h"
#include "surface/InkRegion.h"
#include "tests/support/PenStrokes.h"

#include <QtTest>

namespace {

void drawStroke(Document &document, int index)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= 10; ++i)
        points.push_back(QPointF(20 + i * 15, 30 + index * 40 + (i % 3) * 6));
    drawPenStroke(document, QColor(200, 30, 30), 4 + index, points);
}

// The shape must hold every opaque enough pixel the document shows, and nothing else.
void checkAgainstPixels(const Document &document, const QRegion &region)
{
    const QImage shown = document.render(QRect(QPoint(0, 0), document.size()));
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool opaque
                = !shown.hasAlphaChannel() || qAlpha(shown.pixel(x, y)) >= InkRegion::opaqueEnough;
            if (opaque != region.contains(QPoint(x, y)))
                QFAIL(qPrintable(QStringLiteral("the shape is wrong at %1,%2").arg(x).arg(y)));
        }
    }
}

} // namespace

class InkRegionTest : public QObject
{
    Q_OBJECT
private slots:
    void followsTheDocument_data()
    {
        // s: a stroke, u: undo, r: redo, c: clear, w: a white page, n: no page, f: frozen.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing drawn") << "" << true;
        QTest::newRow("a stroke") << "s" << false;
        QTest::newRow("crossing strokes, one undone") << "s s u" << false;
        QTest::newRow("all undone") << "s s u u" << true;
        QTest::newRow("undone and redone") << "s u r" << false;
        QTest::newRow("cleared") << "s s c" << true;
        QTest::newRow("a page covers all") << "s w" << false;
        QTest::newRow("the page taken away") << "s w n" << false;
        QTest::newRow("frozen again") << "s f" << false;
    }

    // Updated only where the document says it changed, the shape is what it would be made
    // afresh, and the pixels say it is right.
    void followsTheDocument()
    {
        QFETCH(QString, steps);
        QFETCH(bool, empty);
        Document document;
        document.setSize(QSize(200, 150), 1);
        document.setSeeThrough(true);
        InkRegion shape;
        QObject::connect(&document, &Document::changed, &document,
            [&](const QRectF &area) { shape.update(document, area); });
        int strokes = 0;
        for (const QString &step : steps.split(' ', Qt::SkipEmptyParts)) {
            if (step == "s")
                drawStroke(document, strokes++);
            else if (step == "u")
                document.undo();
            else if (step == "r")
                document.redo();
            else if (step == "c")
                document.clear();
            else if (step == "w")
                document.setPage(Qt::white);
            else if (step == "n")
                document.setPage(QColor());
            else
                document.setSeeThrough(false);
        }
        QCOMPARE(shape.region().isEmpty(), empty);
        checkAgainstPixels(document, shape.region());
        InkRegion afresh;
        afresh.recompute(document);
        QCOMPARE(shape.region(), afresh.region());
    }

    // A pen motion's change touches the tiles under it only, and each tile holds its part.
    void aSmallChangeTouchesOnlyItsTiles()
    {
        Document document;
        document.setSize(QSize(600, 400), 1);
        document.setSeeThrough(true);
        InkRegion shape;
        shape.recompute(document);
        drawStroke(document, 0);
        const QList<QRect> tiles = shape.update(document, QRectF(120, 20, 20, 20));
        QCOMPARE(tiles.size(), 2); // across the line between two tiles
        QCOMPARE(tiles.first(), QRect(0, 0, InkRegion::tileSize, InkRegion::tileSize));
        QVERIFY(shape.partIn(tiles.last()).boundingRect().left() >= InkRegion::tileSize);
        QVERIFY(!shape.partIn(tiles.first()).isEmpty());
        QVERIFY(shape.partIn(QRect(256, 256, 128, 128)).isEmpty());
    }

    // On a scaled screen the shape is in logical pixels and still covers the ink.
    void aScaledScreenShapesInLogicalPixels()
    {
        Document document;
        document.setSize(QSize(100, 80), 2);
        document.setSeeThrough(true);
        drawStroke(document, 0);
        InkRegion shape;
        shape.recompute(document);
        QVERIFY(shape.region().contains(QPoint(20, 30)));
        QVERIFY(shape.region().contains(QPoint(42, 39)));
        QVERIFY(!shape.region().contains(QPoint(60, 70)));
        QVERIFY(shape.region().boundingRect().right() < 100);
    }
};

QTEST_MAIN(InkRegionTest)
#include "test_ink_region.moc"
