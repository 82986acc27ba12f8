// SPDX-License-Identifier: GPL-3.0-or-later
#include "saving/SaveFilter.h"
#include "surface/Canvas.h"
#include "surface/PictureCommands.h"
#include "tests/support/PenStrokes.h"

#include <QtTest>

namespace {

// Red changes only along x, green only along y, and blue along both, so a shifted or mirrored
// picture does not compare equal. Values wrap at 256: y = 52 gives 260 % 256 = 4.
QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 3 % 256, y * 5 % 256, (x + y) % 256));
    return image;
}

} // namespace

class PictureCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test method and rebuilds the shared canvas. The stroke comes after the
    // background, so the picture has both layers, and the snapshot is taken last to include them.
    void init()
    {
        drawing.clear();
        drawing.resize(80, 60);
        drawing.setBackgroundPicture(pattern(QSize(80, 60)));
        drawing.setPenColour(QColor(250, 20, 40));
        drawPenStroke(drawing, QPoint(10, 30), QPoint(70, 30));
        before = drawing.shownImage(drawing.rect());
    }

    void invertShowsTheNegativeOfBackgroundAndStrokes()
    {
        invertPicture(drawing);
        const QImage after = drawing.shownImage(drawing.rect());
        // (40, 30) lies on the stroke, which runs from x = 10 to 70 at y = 30; the other three
        // points show the background.
        for (const QPoint p : { QPoint(0, 0), QPoint(40, 30), QPoint(79, 59), QPoint(13, 7) }) {
            const QRgb was = before.pixel(p), now = after.pixel(p);
            QCOMPARE(qRed(now), 255 - qRed(was));
            QCOMPARE(qGreen(now), 255 - qGreen(was));
            QCOMPARE(qBlue(now), 255 - qBlue(was));
        }
        // A step of its own: undone, the picture shows as it was.
        drawing.document().history().undo();
        // One undo has to be enough, and the whole image is compared, not just the four points.
        QCOMPARE(drawing.shownImage(drawing.rect()), before);
    }

    // 255 - (255 - v) = v for each channel, so the second inversion must restore every pixel
    // exactly.
    void invertTwiceRestores()
    {
        invertPicture(drawing);
        invertPicture(drawing);
        QCOMPARE(drawing.shownImage(drawing.rect()), before);
    }

    // Clearing drops the stroke and the inversion but keeps the background. That is why the result
    // is compared with the bare pattern and not with the snapshot, which has the stroke in it.
    void clearAfterInvertShowsThePictureInItsColours()
    {
        invertPicture(drawing);
        clearPicture(drawing);
        QCOMPARE(drawing.shownImage(drawing.rect()), pattern(QSize(80, 60)));
    }

    // The last description has brackets of its own; they stay, and the pattern follows in a second
    // pair.
    void filterBecomesTheToolkitsList()
    {
        QCOMPARE(SaveFilter::toNameFilters(SaveFilter::stored),
            QStringList({ "bmp 文件 (*.bmp)", "jpg 文件 (*.jpg)", "gif 文件 (*.gif)",
                "png 文件 (*.png)", "tiff 文件 (*.tiff)", "所有文件(*.*) (*)" }));
    }

    void filterEdgeCases_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // Fields alternate between description and pattern, split at the bar. Semicolons between
        // patterns become the spaces Qt expects.
        QTest::newRow("several patterns")
            << "图片|*.png;*.jpg" << QStringList { "图片 (*.png *.jpg)" };
        // The last field has no pattern to pair with, so it is dropped.
        QTest::newRow("dangling description") << "png|*.png|bmp" << QStringList { "png (*.png)" };
        QTest::newRow("empty") << "" << QStringList {};
        // The empty field still takes its place in the pairing: (a, empty) is skipped and (b, *.b)
        // kept. Losing it while splitting would pair a with b instead.
        QTest::newRow("empty pattern skipped") << "a||b|*.b" << QStringList { "b (*.b)" };
    }

    void filterEdgeCases()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(SaveFilter::toNameFilters(filter), expected);
    }

private:
    Canvas drawing;
    QImage before;
};

QTEST_MAIN(PictureCommandsTest)
#include "test_picture_commands.moc"
