// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Canvas.h"
#include "surface/StrokeTool.h"
#include "tests/support/PenStrokes.h"

#include <QtTest>

// A surface on a screen scaled by 2 (run with QT_SCALE_FACTOR=2): the picture stays 1:1 with the
// screen's pixels and strokes are drawn at device resolution.
class ScaledCanvasTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before the tests and skips them all if it fails, so the device sizes and
    // coordinates written out below can count on a ratio of 2.
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void pictureOneToOneAndStrokesSharp()
    {
        Canvas canvas;
        canvas.resize(100, 80);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        QImage screen(200, 160, QImage::Format_RGB32);
        // Neighbouring pixels differ, so a picture shifted or resampled on its way to the surface
        // would not compare equal.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                screen.setPixel(x, y, qRgb(x, y, (x + y) % 256));
        canvas.setBackgroundPicture(screen);
        QImage sameAtTwice = screen;
        // 200x160 pixels at ratio 2 cover the 100x80 logical surface exactly.
        sameAtTwice.setDevicePixelRatio(2);
        QCOMPARE(canvas.shownImage(), sameAtTwice);

        canvas.setPenWidth(1);
        drawPenStroke(canvas, QPoint(10, 10), QPoint(60, 35));
        const QImage shown = canvas.shownImage();
        QCOMPARE(shown.size(), QSize(200, 160));
        // A stretched half-resolution drawing would repeat every pixel in 2x2 blocks.
        int unevenBlocks = 0, touched = 0;
        for (int y = 0; y + 1 < 160; y += 2) {
            for (int x = 0; x + 1 < 200; x += 2) {
                const QRgb a = shown.pixel(x, y), b = shown.pixel(x + 1, y),
                           c = shown.pixel(x, y + 1), d = shown.pixel(x + 1, y + 1);
                // Only one diagonal of the block is looked at, so a block changed in just its
                // other two pixels is not counted.
                const bool drawn = a != screen.pixel(x, y) || d != screen.pixel(x + 1, y + 1);
                touched += drawn;
                // The change from the background is compared, not the pixels themselves, which
                // already differ within a block.
                unevenBlocks += drawn
                    && (qGray(a) - qGray(screen.pixel(x, y))
                            != qGray(b) - qGray(screen.pixel(x + 1, y))
                        || qGray(a) - qGray(screen.pixel(x, y))
                            != qGray(c) - qGray(screen.pixel(x, y + 1))
                        || qGray(a) - qGray(screen.pixel(x, y))
                            != qGray(d) - qGray(screen.pixel(x + 1, y + 1)));
            }
        }
        QVERIFY(touched > 40);
        // With 100 touched blocks, at least 26 must be uneven.
        QVERIFY2(unevenBlocks > touched / 4,
            qPrintable(QString("%1 of %2").arg(unevenBlocks).arg(touched)));
        // One logical pixel of width is two device pixels across.
        int dark = 0;
        // Device column 70 is logical 35, halfway along the stroke, which crosses it near device
        // row 45. The background there is qRgb(70, 45, 115), grey 64, so a pixel counts as dark
        // below 21. The slope and soft edges are why up to 4 pass.
        for (int y = 0; y < 160; ++y)
            dark += qGray(shown.pixel(70, y)) < qGray(screen.pixel(70, y)) / 3;
        QVERIFY2(dark >= 2 && dark <= 4, qPrintable(QString::number(dark)));
    }

    void aStrokeLandsWhereThePointerWas()
    {
        Canvas canvas;
        canvas.resize(100, 80);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        StrokeTool pen(canvas.document(), canvas.penSettings(), Stroke::Look::Ink);
        canvas.setPenWidth(4);
        pen.press(QPointF(50.5, 40));
        pen.move(QPointF(50.5, 40));
        pen.move(QPointF(80, 40));
        pen.release(QPointF(80, 40));
        const QImage shown = canvas.shownImage();
        // Logical (65, 40) is device (130, 80); far from the stroke all stays white.
        QVERIFY(qGray(shown.pixel(130, 80)) < 40);
        QCOMPARE(shown.pixel(130, 20), qRgb(255, 255, 255));
        // Device 90 is logical 45, 5.5 before the press at 50.5 and beyond the pen's half width of
        // 2.
        QCOMPARE(shown.pixel(90, 80), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(ScaledCanvasTest)
#include "test_scaled_canvas.moc"
