// SPDX-License-Identifier: GPL-3.0-or-later
#include "region/RegionSelection.h"
#include "saving/ImageEncoding.h"

#include <QtTest>

// Each case: drags ("x1 y1 x2 y2", press at the first point, release at the second) from no
// selection, and the selection they leave.
class RegionSelectionTest : public QObject
{
    Q_OBJECT
private slots:
    void drags_data()
    {
        QTest::addColumn<QString>("drags");
        QTest::addColumn<QRect>("selection");
        // The drag names two corners, the rectangle a corner and a size: 300 - 100 = 200 wide and
        // 200 - 100 = 100 high, with no extra pixel for the end point.
        QTest::newRow("a new selection") << "100 100 300 200" << QRect(100, 100, 200, 100);
        QTest::newRow("drawn backwards") << "300 200 100 100" << QRect(100, 100, 200, 100);
        QTest::newRow("a click selects nothing") << "50 50 50 50" << QRect();
        // A press outside the old selection drops it and starts another.
        QTest::newRow("drawn again outside")
            << "100 100 300 200;500 500 520 530" << QRect(500, 500, 20, 30);
        // The selection moves by the length of the drag, 50 right and 20 down, from (100, 100) to
        // (150, 120), and keeps its size.
        QTest::newRow("moved from inside")
            << "100 100 300 200;200 150 250 170" << QRect(150, 120, 200, 100);
        // The drag asks for 1800 to the right, but x stops at 1000 - 200 = 800, so the selection
        // stays whole.
        QTest::newRow("moved, kept on the screen")
            << "100 100 300 200;200 150 2000 150" << QRect(800, 100, 200, 100);
        QTest::newRow("right edge")
            << "100 100 300 200;300 150 350 150" << QRect(100, 100, 250, 100);
        // Only the held edge moves: left goes from 100 to 60, right stays at 300, and the width
        // becomes 240.
        QTest::newRow("left edge") << "100 100 300 200;100 150 60 150" << QRect(60, 100, 240, 100);
        QTest::newRow("top edge") << "100 100 300 200;200 100 200 90" << QRect(100, 90, 200, 110);
        QTest::newRow("bottom-right corner")
            << "100 100 300 200;300 200 320 260" << QRect(100, 100, 220, 160);
        // The right edge is pulled to 50, past the left one at 100. The two change places, giving
        // 50 to 100 instead of a negative width.
        QTest::newRow("edge dragged past the other")
            << "100 100 300 200;300 150 50 150" << QRect(50, 100, 50, 100);
        // Unlike a moved selection, a drawn one is cut: 900 to 1200 becomes 900 to 1000 both ways.
        QTest::newRow("clipped to the screen") << "900 900 1200 1200" << QRect(900, 900, 100, 100);
    }

    void drags()
    {
        QFETCH(QString, drags);
        QFETCH(QRect, selection);
        RegionSelection region(QRect(0, 0, 1000, 1000));
        // All drags of a row act on the same object, so the second one meets the selection the
        // first one left.
        for (const QString &drag : drags.split(';')) {
            const QStringList n = drag.split(' ');
            region.press(QPoint(n[0].toInt(), n[1].toInt()));
            region.drag(QPoint(n[2].toInt(), n[3].toInt()));
            region.release();
        }
        // QRect compares coordinates, so an empty selection at (50, 50) would differ from QRect().
        // Every empty one is made the same first.
        QCOMPARE(region.rect().isEmpty() ? QRect() : region.rect(), selection);
    }

    void grips()
    {
        RegionSelection region(QRect(0, 0, 1000, 1000));
        region.press({ 100, 100 });
        region.drag({ 300, 200 });
        region.release();
        using G = RegionSelection::Grip;
        QCOMPARE(region.gripAt({ 200, 150 }), G::Inside);
        // A grip reaches a little to both sides of its edge: this point is one pixel inside the
        // left edge at 100, and the one for the top is two pixels above it.
        QCOMPARE(region.gripAt({ 101, 150 }), G::Left);
        QCOMPARE(region.gripAt({ 300, 150 }), G::Right);
        QCOMPARE(region.gripAt({ 200, 98 }), G::Top);
        // One pixel from the right edge and one from the bottom edge: near both, the corner wins
        // over either edge.
        QCOMPARE(region.gripAt({ 299, 201 }), G::BottomRight);
        QCOMPARE(region.gripAt({ 500, 500 }), G::Outside);
    }

    void savedRegionFormatFollowsTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("png") << "a.png" << QByteArray("\x89PNG");
        // The extension is read without regard to case.
        QTest::newRow("jpg") << "a.JPG" << QByteArray("\xff\xd8\xff");
        QTest::newRow("jpeg") << "a.jpeg" << QByteArray("\xff\xd8\xff");
        QTest::newRow("bmp") << "a.bmp" << QByteArray("BM");
        // An extension that is not known, or none at all, still gives a file that opens, as PNG.
        QTest::newRow("unknown is png") << "a.xyz" << QByteArray("\x89PNG");
        QTest::newRow("none is png") << "a" << QByteArray("\x89PNG");
    }

    void savedRegionFormatFollowsTheExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The first bytes show the format really written, whatever the name says.
        QVERIFY(encodeForFileName(image, name).startsWith(magic));
    }
};

QTEST_MAIN(RegionSelectionTest)
#include "test_region_selection.moc"
