// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Canvas.h"
#include "tests/support/PenStrokes.h"

#include <QtTest>

namespace {

// Drives a Canvas as its users do, with pen strokes, clears, background pictures and mouse events,
// and reads the result back as pixels or emitted signals. Strokes go through the shared pen helper
// into the canvas's document, and the shown image combines them with the background. The gradient
// differs from pixel to pixel, so a shifted or scaled picture would not pass for the right one.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 4 % 256, 90));
    return image;
}

// Renders a single pixel's area, so the wanted pixel is at 0, 0 of the result whatever x and y
// are.
QRgb shownAt(Canvas &canvas, int x, int y)
{
    return canvas.shownImage(QRect(x, y, 1, 1)).pixel(0, 0);
}

} // namespace

class CanvasTest : public QObject
{
    Q_OBJECT
private slots:
    void startsWhiteWithBlackPenOfWidthFive()
    {
        Canvas canvas;
        canvas.resize(20, 20);
        QCOMPARE(shownAt(canvas, 5, 5), qRgb(255, 255, 255));
        QCOMPARE(canvas.penWidth(), 5);
        QCOMPARE(canvas.penColour(), QColor(Qt::black));
        QCOMPARE(canvas.textColour(), QColor(Qt::black));
    }

    // A width of 9 around y = 30 covers about 25.5 to 34.5: rows 27 and 33 are ink, rows 24 and 36
    // are background.
    void drawsLinesInPenColourAndWidth()
    {
        Canvas canvas;
        canvas.resize(60, 60);
        canvas.setPenColour(QColor(200, 10, 30));
        canvas.setPenWidth(9);
        drawPenStroke(canvas, QPoint(10, 30), QPoint(50, 30));
        QCOMPARE(shownAt(canvas, 30, 30), qRgb(200, 10, 30));
        QCOMPARE(shownAt(canvas, 30, 27), qRgb(200, 10, 30));
        QCOMPARE(shownAt(canvas, 30, 33), qRgb(200, 10, 30));
        QCOMPARE(shownAt(canvas, 30, 36), qRgb(255, 255, 255));
        QCOMPARE(shownAt(canvas, 30, 24), qRgb(255, 255, 255));
        // Round caps reach past the end points by half the width.
        QCOMPARE(shownAt(canvas, 53, 30), qRgb(200, 10, 30));
    }

    // The stroke crosses the pixel checked later, so the background colour there proves that the
    // clear removed the ink.
    void clearWithoutPictureShowsBackgroundColour()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        canvas.setBackgroundColour(QColor(0, 128, 0));
        drawPenStroke(canvas, QPoint(0, 20), QPoint(40, 20));
        canvas.clear();
        QCOMPARE(shownAt(canvas, 20, 20), qRgb(0, 128, 0));
        QVERIFY(!canvas.holdsStrokes());
    }

    void clearWithPictureShowsThePicture()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        const QImage picture = gradient(QSize(40, 40));
        canvas.setBackgroundPicture(picture);
        drawPenStroke(canvas, QPoint(0, 20), QPoint(40, 20));
        QCOMPARE(shownAt(canvas, 20, 20), qRgb(0, 0, 0));
        canvas.clear();
        // Compares the whole surface, so ink left anywhere, or a picture that was resampled,
        // fails.
        QCOMPARE(canvas.shownImage(canvas.rect()), picture);
    }

    // Here the stroke comes before the picture, so setting a background must not wipe or cover the
    // drawing. Row 20 lies in the ink; row 5 is far outside its width of 5.
    void strokesStayOverANewPicture()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        drawPenStroke(canvas, QPoint(0, 20), QPoint(40, 20));
        canvas.setBackgroundPicture(gradient(QSize(40, 40)));
        QCOMPARE(shownAt(canvas, 10, 20), qRgb(0, 0, 0));
        QCOMPARE(shownAt(canvas, 10, 5), gradient(QSize(40, 40)).pixel(10, 5));
    }

    void emptyPictureShowsBackgroundColour()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        canvas.setBackgroundPicture(gradient(QSize(40, 40)));
        // A null picture takes the former one away, and the default white shows again.
        canvas.setBackgroundPicture(QImage());
        QVERIFY(!canvas.hasBackgroundPicture());
        QCOMPARE(shownAt(canvas, 10, 5), qRgb(255, 255, 255));
    }

    void aHiddenSurfaceKeepsWhatIsDrawnOnIt()
    {
        QWidget window;
        window.resize(50, 50);
        // The window owns the canvas as its child and deletes it.
        auto *hidden = new Canvas(&window);
        hidden->setGeometry(0, 0, 50, 50);
        // Hidden explicitly before the window is shown, since showing a parent also shows children
        // that were not hidden themselves. The stroke is then drawn while the canvas cannot be
        // painted.
        hidden->hide();
        window.show();
        drawPenStroke(*hidden, QPoint(0, 25), QPoint(50, 25));
        hidden->show();
        QCOMPARE(shownAt(*hidden, 25, 25), qRgb(0, 0, 0));
        QCOMPARE(shownAt(*hidden, 25, 5), qRgb(255, 255, 255));
    }
    void reportsPrimaryButtonAndMovesInSurfaceCoordinates()
    {
        Canvas canvas;
        canvas.resize(100, 100);
        canvas.show();
        QSignalSpy pressed(&canvas, &Canvas::pressed), released(&canvas, &Canvas::released),
            moved(&canvas, &Canvas::moved);
        // The right button must emit nothing: the single press counted below has to be the left
        // one, at 7, 8.
        QTest::mousePress(&canvas, Qt::RightButton, {}, QPoint(5, 6));
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(7, 8));
        QTest::mouseMove(&canvas, QPoint(20, 30));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(pressed.at(0).at(0).value<PointerInput>().at.toPoint(), QPoint(7, 8));
        QVERIFY(!moved.isEmpty());
        // Only the last move is compared, as the number of move events is not fixed; the position
        // is rounded to whole pixels because the input carries fractions.
        QCOMPARE(moved.last().at(0).value<PointerInput>().at.toPoint(), QPoint(20, 30));
        QCOMPARE(released.size(), 1);
    }
};

QTEST_MAIN(CanvasTest)
#include "test_canvas.moc"
