// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Document.h"
#include "surface/PixelateTool.h"
#include "surface/Pixelation.h"

#include <QPainter>
#include <QtTest>

namespace {

// A white picture with fine black writing over its middle.
QImage writing(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    for (int y = 100; y < 140; y += 4)
        for (int x = 100; x < 300; x += 3)
            painter.drawPoint(x + (y / 4) % 2, y);
    return picture;
}

// Whether every block of the area shows one colour.
bool onlyBlocks(const QImage &shown, const QRect &area)
{
    for (int top = area.top(); top + Pixelation::blockSize <= area.bottom();
         top += Pixelation::blockSize)
        for (int left = area.left(); left + Pixelation::blockSize <= area.right();
             left += Pixelation::blockSize) {
            const QRgb first = shown.pixel(left, top);
            for (int y = top; y < top + Pixelation::blockSize; ++y)
                for (int x = left; x < left + Pixelation::blockSize; ++x)
                    if (shown.pixel(x, y) != first)
                        return false;
        }
    return true;
}

void drag(PixelateTool &tool, QPointF from, QPointF to)
{
    tool.press({ from });
    tool.move({ (from + to) / 2 });
    tool.move({ to });
    tool.release({ to });
}

} // namespace

// U: what lies under a dragged rectangle becomes blocks no one can read, in one undo step.
class PixelationTest : public QObject
{
    Q_OBJECT
    const PixelateTool::ScreenPicture noScreen;
private slots:
    void writingUnderTheDragCannotBeRead()
    {
        Document document;
        document.setSize(QSize(400, 300), 1);
        const QImage picture = writing(QSize(400, 300));
        document.setBackgroundPicture(picture);
        PixelateTool tool(document, noScreen);
        drag(tool, QPointF(96, 96), QPointF(312, 144));
        const QImage shown = document.render(QRect(0, 0, 400, 300));
        const QRect area(96, 96, 216, 48);
        QVERIFY(onlyBlocks(shown, area));
        // Blocks keep the average: grey over the writing, not black or white.
        const int grey = qGray(shown.pixel(150, 110));
        QVERIFY2(grey > 120 && grey < 250, qPrintable(QString::number(grey)));
        // Nothing moved outside.
        for (const QRect outside : { QRect(0, 0, 400, 95), QRect(0, 145, 400, 155) })
            QCOMPARE(shown.copy(outside), picture.copy(outside));
        QCOMPARE(document.history().count(), 1);
        document.undo();
        QCOMPARE(document.render(QRect(0, 0, 400, 300)), picture);
    }

    // While dragging only a frame shows, never a step; a click without a drag changes nothing.
    void theDragShowsAFrameAndAClickDoesNothing()
    {
        Document document;
        document.setSize(QSize(200, 200), 1);
        document.setBackgroundPicture(writing(QSize(200, 200)));
        const QImage before = document.render(QRect(0, 0, 200, 200));
        PixelateTool tool(document, noScreen);
        tool.press({ QPointF(20, 20) });
        tool.move({ QPointF(120, 90) });
        QVERIFY(document.liveInProgress());
        QCOMPARE(document.history().count(), 0);
        tool.move({ QPointF(20, 20) });
        tool.release({ QPointF(20, 20) });
        QVERIFY(!document.liveInProgress());
        QCOMPARE(document.history().count(), 0);
        QCOMPARE(document.render(QRect(0, 0, 200, 200)), before);
    }

    // Over the live desktop the blocks are made of the screen as it shows, once it is taken; when
    // no picture can be taken (a save under way), of the ink under the area.
    void overTheLiveDesktopTheScreenIsPixelated()
    {
        Document document;
        document.setSize(QSize(400, 300), 1);
        document.setSeeThrough(true);
        const QImage screen = writing(QSize(400, 300));
        std::function<void(const QImage &)> pending;
        bool offered = true;
        const PixelateTool::ScreenPicture source = [&](std::function<void(const QImage &)> then) {
            pending = std::move(then);
            return offered;
        };
        {
            PixelateTool tool(document, source);
            drag(tool, QPointF(96, 96), QPointF(312, 144));
        }
        // The tool may be gone by then: the blocks still come.
        QCOMPARE(document.history().count(), 0);
        QVERIFY(pending);
        pending(screen);
        QCOMPARE(document.history().count(), 1);
        const QImage shown = document.render(QRect(0, 0, 400, 300));
        QVERIFY(onlyBlocks(shown, QRect(96, 96, 216, 48)));
        const int grey = qGray(shown.pixel(150, 110));
        QVERIFY2(grey > 120 && grey < 250, qPrintable(QString::number(grey)));
        QCOMPARE(qAlpha(shown.pixel(50, 50)), 0); // the desktop shows around them
        offered = false;
        PixelateTool tool(document, source);
        drag(tool, QPointF(20, 200), QPointF(80, 260));
        QCOMPARE(document.history().count(), 2);
    }

    void blocksAreTheAverageOfWhatTheyCover()
    {
        QImage under(24, 12, QImage::Format_RGB32);
        under.fill(Qt::black);
        QPainter(&under).fillRect(QRect(12, 0, 12, 12), Qt::white);
        const QImage blocks = Pixelation::blocksOf(under, QSizeF(24, 12));
        QCOMPARE(blocks.size(), QSize(2, 1));
        QCOMPARE(qGray(blocks.pixel(0, 0)), 0);
        QCOMPARE(qGray(blocks.pixel(1, 0)), 255);
        // A block half over each: their average.
        const QImage straddling = Pixelation::blocksOf(under.copy(6, 0, 12, 12), QSizeF(12, 12));
        QVERIFY(qAbs(qGray(straddling.pixel(0, 0)) - 128) <= 2);
    }
};

QTEST_MAIN(PixelationTest)
#include "test_pixelation.moc"
