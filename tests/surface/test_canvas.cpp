/*
 * Checks a drawing surface by reading back the pixels it shows. Strokes and background behave as
 * two layers: clear removes strokes and uncovers the background, while a new picture goes in
 * beneath the strokes. What copy delivers counts as drawn content at the destination, so clearing
 * there brings back the destination's own background. Apart from the hidden-surface and mouse
 * tests, the surfaces are never shown, so drawing and reading must work without a visible window.
 */
#include "surface/Canvas.h"

#include <QtTest>

namespace {

QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // With steps of 4, colours repeat only after 64 pixels. In the 40 by 40 pictures used here
    // each pixel is therefore unique, and a copy that is off by one gives a wrong colour.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 4 % 256, 90));
    return image;
}

QRgb shownAt(const Canvas &canvas, int x, int y)
{
    // Only one pixel is rendered, so its position in the returned image is (0, 0) whatever x and y
    // were.
    return canvas.shownImage(QRect(x, y, 1, 1)).pixel(0, 0);
}

QRgb inverted(QRgb c)
{
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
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

    void drawsLinesInPenColourAndWidth()
    {
        Canvas canvas;
        canvas.resize(60, 60);
        canvas.setPenColour(QColor(200, 10, 30));
        canvas.setPenWidth(9);
        // A width of 9 reaches 4.5 pixels to each side of y = 30, so 27 and 33 lie in the line and
        // 24 and 36 outside it. The checks keep away from the edge itself, where rounding or
        // smoothing could change the colour.
        canvas.drawLine(QPoint(10, 30), QPoint(50, 30));
        QCOMPARE(shownAt(canvas, 30, 30), qRgb(200, 10, 30));
        QCOMPARE(shownAt(canvas, 30, 27), qRgb(200, 10, 30));
        QCOMPARE(shownAt(canvas, 30, 33), qRgb(200, 10, 30));
        QCOMPARE(shownAt(canvas, 30, 36), qRgb(255, 255, 255));
        QCOMPARE(shownAt(canvas, 30, 24), qRgb(255, 255, 255));
        // Round caps reach past the end points by half the width.
        QCOMPARE(shownAt(canvas, 53, 30), qRgb(200, 10, 30));
    }

    void clearWithoutPictureShowsBackgroundColour()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        canvas.setBackgroundColour(QColor(0, 128, 0));
        canvas.drawLine(QPoint(0, 20), QPoint(40, 20));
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
        canvas.drawLine(QPoint(0, 20), QPoint(40, 20));
        // The stroke is confirmed first; otherwise the check after clear could pass with nothing
        // ever drawn.
        QCOMPARE(shownAt(canvas, 20, 20), qRgb(0, 0, 0));
        canvas.clear();
        // The comparison covers the format as well, so shownImage must return RGB32 like the
        // gradient.
        QCOMPARE(canvas.shownImage(canvas.rect()), picture);
    }

    void clearOfARegionKeepsStrokesOutsideIt()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        canvas.drawLine(QPoint(0, 20), QPoint(40, 20));
        // The rectangle covers columns 0 to 19, so the stroke is cut in two: x = 10 is cleared and
        // x = 30 stays.
        canvas.clear(QRect(0, 0, 20, 40));
        QCOMPARE(shownAt(canvas, 10, 20), qRgb(255, 255, 255));
        QCOMPARE(shownAt(canvas, 30, 20), qRgb(0, 0, 0));
    }

    void strokesStayOverANewPicture()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        canvas.drawLine(QPoint(0, 20), QPoint(40, 20));
        canvas.setBackgroundPicture(gradient(QSize(40, 40)));
        QCOMPARE(shownAt(canvas, 10, 20), qRgb(0, 0, 0));
        QCOMPARE(shownAt(canvas, 10, 5), gradient(QSize(40, 40)).pixel(10, 5));
    }

    void emptyPictureShowsBackgroundColour()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        canvas.setBackgroundPicture(gradient(QSize(40, 40)));
        // A null picture removes the earlier one, so the background colour, white by default,
        // shows again.
        canvas.setBackgroundPicture(QImage());
        QVERIFY(!canvas.hasBackgroundPicture());
        QCOMPARE(shownAt(canvas, 10, 5), qRgb(255, 255, 255));
    }

    void copyCarriesBackgroundAndStrokes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("unchanged") << int(CopyMode::Unchanged);
        QTest::newRow("inverted") << int(CopyMode::Inverted);
    }

    void copyCarriesBackgroundAndStrokes()
    {
        QFETCH(int, mode);
        Canvas source, destination;
        source.resize(40, 40);
        destination.resize(40, 40);
        const QImage picture = gradient(QSize(40, 40));
        source.setBackgroundPicture(picture);
        source.setPenColour(QColor(10, 200, 60));
        source.drawLine(QPoint(0, 5), QPoint(40, 5));
        // Source pixel (x, y) lands at (10 + x, 10 + y). The checks below take (3, 5) on the
        // stroke and (7, 15) on the bare picture, then two points outside the target area of 10 to
        // 29, which must stay white.
        source.copy(QRect(0, 0, 20, 20), destination, QPoint(10, 10), CopyMode(mode));

        const auto expect
            = [&](QRgb c) { return mode == int(CopyMode::Inverted) ? inverted(c) : c; };
        QCOMPARE(shownAt(destination, 10 + 3, 10 + 5), expect(qRgb(10, 200, 60)));
        QCOMPARE(shownAt(destination, 10 + 7, 10 + 15), expect(picture.pixel(7, 15)));
        QCOMPARE(shownAt(destination, 5, 5), qRgb(255, 255, 255));
        QCOMPARE(shownAt(destination, 35, 35), qRgb(255, 255, 255));
    }

    void copyDropsWhatLiesOutsideEitherSurface()
    {
        Canvas source, destination;
        source.resize(30, 30);
        destination.resize(30, 30);
        source.setBackgroundColour(Qt::red);
        // From (-10, -10): only the part inside the source arrives, shifted by the same amount.
        source.copy(QRect(-10, -10, 20, 20), destination, QPoint(0, 0), CopyMode::Unchanged);
        // Source (0, 0) lands at (10, 10), because the first ten rows and columns of the rectangle
        // lie outside the source. Only 10 to 19 turns red; 5 and 20 keep the destination's white.
        QCOMPARE(shownAt(destination, 5, 5), qRgb(255, 255, 255));
        QCOMPARE(shownAt(destination, 15, 15), qRgb(255, 0, 0));
        QCOMPARE(shownAt(destination, 19, 19), qRgb(255, 0, 0));
        QCOMPARE(shownAt(destination, 20, 20), qRgb(255, 255, 255));
        // To a place partly beyond the destination: the rest is dropped without harm.
        source.copy(QRect(0, 0, 30, 30), destination, QPoint(25, 25), CopyMode::Unchanged);
        QCOMPARE(shownAt(destination, 27, 27), qRgb(255, 0, 0));
    }

    void copyOntoItselfReadsBeforeWriting()
    {
        Canvas canvas;
        canvas.resize(40, 40);
        canvas.setBackgroundPicture(gradient(QSize(40, 40)));
        const QImage before = canvas.shownImage(canvas.rect());
        // Source and target overlap: columns 0 to 29 go to 5 to 34. Pixel (20, 20) must hold the
        // inverse of the old (15, 15), which is itself overwritten from (10, 10), so copying in
        // place from the top left would pick up pixels already changed.
        canvas.copy(QRect(0, 0, 30, 30), canvas, QPoint(5, 5), CopyMode::Inverted);
        QCOMPARE(shownAt(canvas, 20, 20), inverted(before.pixel(15, 15)));
        QCOMPARE(shownAt(canvas, 2, 2), before.pixel(2, 2));
    }

    void strokesDrawnOverAFullCopyShowAndClearReturnsThePicture()
    {
        Canvas source, canvas;
        source.resize(40, 40);
        canvas.resize(40, 40);
        const QImage picture = gradient(QSize(40, 40));
        canvas.setBackgroundPicture(picture);
        // The source was never drawn on, so its default white arrives inverted, as black over the
        // whole picture.
        source.copy(source.rect(), canvas, QPoint(0, 0), CopyMode::Inverted);
        QCOMPARE(shownAt(canvas, 10, 10), qRgb(0, 0, 0));
        canvas.setPenColour(Qt::red);
        canvas.drawLine(QPoint(0, 20), QPoint(40, 20));
        QCOMPARE(shownAt(canvas, 10, 20), qRgb(255, 0, 0));
        // Clearing removes the copied black as it would a stroke and uncovers the picture, but
        // only in columns and rows 0 to 9; (15, 5) stays black.
        canvas.clear(QRect(0, 0, 10, 10));
        QCOMPARE(shownAt(canvas, 5, 5), picture.pixel(5, 5));
        QCOMPARE(shownAt(canvas, 15, 5), qRgb(0, 0, 0));
    }

    void hiddenSurfacesKeepAndCopyTheirContent()
    {
        QWidget window;
        window.resize(50, 50);
        auto *shown = new Canvas(&window);
        auto *hidden = new Canvas(&window);
        shown->setGeometry(0, 0, 50, 50);
        hidden->setGeometry(0, 0, 50, 50);
        // Hidden before the window is shown, this surface never becomes visible, so it gets no
        // paint events and its drawing must not depend on them.
        hidden->hide();
        window.show();
        hidden->drawLine(QPoint(0, 25), QPoint(50, 25));
        hidden->copy(hidden->rect(), *shown, QPoint(0, 0), CopyMode::Unchanged);
        QCOMPARE(shownAt(*shown, 25, 25), qRgb(0, 0, 0));
        // The copy back replaces the hidden surface's content with the inverse: the black stroke
        // at y = 25 turns white and the white around it black.
        shown->copy(QRect(0, 0, 50, 50), *hidden, QPoint(0, 0), CopyMode::Inverted);
        QCOMPARE(shownAt(*hidden, 25, 25), qRgb(255, 255, 255));
        QCOMPARE(shownAt(*hidden, 25, 5), qRgb(0, 0, 0));
    }

    void reportsPrimaryButtonAndMovesInSurfaceCoordinates()
    {
        Canvas canvas;
        canvas.resize(100, 100);
        canvas.show();
        QSignalSpy pressed(&canvas, &Canvas::pressed), released(&canvas, &Canvas::released),
            moved(&canvas, &Canvas::moved);
        // The right button goes first and must raise no signal; otherwise pressed would hold two
        // entries, the first at (5, 6).
        QTest::mousePress(&canvas, Qt::RightButton, {}, QPoint(5, 6));
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(7, 8));
        QTest::mouseMove(&canvas, QPoint(20, 30));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(pressed.at(0).at(0).value<PointerInput>().at.toPoint(), QPoint(7, 8));
        QVERIFY(!moved.isEmpty());
        // The number of move signals is not fixed, so only the last one, which must carry the
        // final position, is compared.
        QCOMPARE(moved.last().at(0).value<PointerInput>().at.toPoint(), QPoint(20, 30));
        QCOMPARE(released.size(), 1);
    }
};

QTEST_MAIN(CanvasTest)
#include "test_canvas.moc"
