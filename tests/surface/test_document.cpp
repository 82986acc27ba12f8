// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Document.h"
#include "surface/InkRegion.h"
#include "tests/support/PenStrokes.h"

#include <QPainter>
#include <QtTest>

namespace {

// Red marks the column and green the row: 3 and 5 share no factor with 256, so neither value
// repeats within 256 pixels. Pixel (10, 20) is (30, 100, 200), and a small picture that is shifted
// or resampled no longer compares equal.
QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 3 % 256, y * 5 % 256, (x * y) % 256));
    return image;
}

// What the document must show, painted from nothing: the picture, every item, the inversion.
QImage paintedAfresh(const Document &document)
{
    // One layer pixel stands for one logical unit, so this reference suits documents at scale 1.
    // The ink is gathered on a transparent layer and then laid over the picture in one go, because
    // blending antialiased edges straight onto the picture can round differently, and the callers
    // compare exactly.
    QImage layer(document.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The scope ends this painter before the layer is read as a source.
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto &item : document.items())
            item->paint(painter);
    }
    // QImage equality needs equal formats, hence the conversion.
    QImage shown = document.backgroundPicture().convertToFormat(QImage::Format_RGB32);
    // The temporary painter ends with this statement, so nothing paints on the image when it is
    // inverted. Inverting last turns ink and picture alike; ink that is to show as chosen on an
    // inverted document must therefore come out of its item as the complement.
    QPainter(&shown).drawImage(0, 0, layer);
    if (document.isInverted())
        shown.invertPixels();
    return shown;
}

// Strokes that cross one another, so that undoing one must give back pixels of the others.
void drawStroke(Document &document, int index)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= 12; ++i)
        points.push_back(QPointF(10 + i * 9, 20 + ((i + index) % 5) * 14 + index * 3));
    drawPenStroke(document, QColor::fromHsv(index * 47 % 360, 255, 200), 3 + index % 4, points);
}

} // namespace

// The document's drawing steps and their undo history.
class DocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // A window without an alpha channel, shaped to the ink over the live desktop, shows the ink
    // alone: every pixel the ink covers at all in the pen's own colour, not darkened over the
    // black below it; only inside the painter's clip, at its offset.
    void anOpaqueViewShowsTheInkInItsOwnColour()
    {
        Document document;
        document.setSize(QSize(140, 130), 1);
        document.setBackgroundPicture(picture(QSize(140, 130)));
        document.setSeeThrough(true);
        const QColor pen(250, 210, 0);
        std::vector<QPointF> points;
        for (int i = 0; i <= 12; ++i)
            points.push_back(QPointF(10 + i * 9.3, 20 + i * 7.7));
        drawPenStroke(document, pen, 5, points);
        QImage ink(document.size(), QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        {
            QPainter painter(&ink);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const auto &item : document.items())
                item->paint(painter);
        }
        const QPoint offset(6, 4);
        const QRect clip(0, 0, 90, 130); // in the document
        // A back buffer as the toolkit makes it for an opaque window: with an unused alpha.
        QImage window(150, 140, QImage::Format_ARGB32_Premultiplied);
        window.fill(qRgb(9, 99, 199));
        {
            QPainter painter(&window);
            painter.translate(offset);
            painter.setClipRect(clip);
            document.paint(painter, QRect(0, 0, 140, 130), Document::Window::Opaque);
        }
        int edges = 0;
        for (int y = 0; y < 130; ++y) {
            for (int x = 0; x < 140; ++x) {
                const QRgb shown = window.pixel(QPoint(x, y) + offset);
                const int alpha = qAlpha(ink.pixel(x, y));
                if (!clip.contains(x, y)) {
                    QCOMPARE(shown, qRgb(9, 99, 199));
                    continue;
                }
                // What the window's shape shows of the ink: at least half covered.
                const bool inShape = alpha >= InkRegion::opaqueEnough;
                edges += inShape && alpha < 255;
                if (alpha == 0)
                    QCOMPARE(qRgb(qRed(shown), qGreen(shown), qBlue(shown)), qRgb(0, 0, 0));
                else if (inShape
                    && (qAbs(qRed(shown) - pen.red()) > 2 || qAbs(qGreen(shown) - pen.green()) > 2
                        || qBlue(shown) > 2))
                    QFAIL(qPrintable(QStringLiteral("ink at %1,%2 (coverage %3) shows %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(alpha)
                                         .arg(shown, 8, 16)));
            }
        }
        QVERIFY(edges > 20);
    }

    // The negative is made in the painted pixels themselves: only inside the painter's clip (what
    // other widgets keep stays), at the painter's offset, and as the document renders it.
    void anInvertedViewTurnsOnlyWhatItPaints()
    {
        Document document;
        document.setSize(QSize(140, 130), 1);
        document.setBackgroundPicture(picture(QSize(140, 130)));
        // One stroke before the inversion and one after it, so the view holds ink that was turned
        // and ink drawn on the negative.
        drawStroke(document, 0);
        document.invert();
        drawStroke(document, 1);
        const QRgb untouched = qRgb(9, 99, 199);
        QImage window(200, 160, QImage::Format_RGB32);
        window.fill(untouched);
        const QPoint offset(30, 20);
        const QRect area(10, 10, 100, 100);
        const QRect kept(40, 40, 20, 20); // as a child widget over the view would be
        {
            QPainter painter(&window);
            // The translation must come before the clip, because a painter reads a clip region in
            // its current coordinates. The area's corner (10, 10) then lands on window pixel (40,
            // 30).
            painter.translate(offset);
            painter.setClipRegion(QRegion(area) - QRegion(kept));
            document.paint(painter, area);
        }
        const QImage rendered = document.render(QRect(0, 0, 140, 130));
        for (int y = 0; y < 130; ++y) {
            for (int x = 0; x < 140; ++x) {
                const QPoint at(x, y);
                // The area covers 10 to 109 on both axes and the kept part 40 to 59. Document
                // pixel (40, 40), at window (70, 60), must still have the fill colour, while (39,
                // 40) must match the render.
                const bool painted = area.contains(at) && !kept.contains(at);
                const QRgb expected = painted ? rendered.pixel(at) : untouched;
                if (window.pixel(at + offset) != expected)
                    QFAIL(qPrintable(QStringLiteral("wrong at %1,%2").arg(x).arg(y)));
            }
        }
    }

    // The expected values describe the end of a row's steps; the pixels are checked along the way
    // by the test itself.
    void steps_data()
    {
        // s: a stroke, c: clear, i: invert, u: undo, r: redo.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<bool>("canRedo");
        QTest::newRow("three strokes") << "s s s" << 3 << false << false;
        QTest::newRow("two undone") << "s s s u u" << 1 << false << true;
        // One of the two undone strokes is still waiting, so redo stays possible.
        QTest::newRow("one of them redone") << "s s s u u r" << 2 << false << true;
        QTest::newRow("a new step drops the redo history") << "s s u s" << 2 << false << false;
        QTest::newRow("undo past the start does nothing") << "s u u u" << 0 << false << true;
        QTest::newRow("redo past the end does nothing") << "s u r r r" << 1 << false << false;
        QTest::newRow("clear") << "s s c" << 0 << false << false;
        QTest::newRow("clear undone") << "s s c u" << 2 << false << true;
        QTest::newRow("clear undone and redone") << "s s c u r" << 0 << false << false;
        // The item counts run 1, 0, 1, 2, then back 1, 0, 1: the third undo takes back the clear
        // and returns the first stroke.
        QTest::newRow("strokes after a clear, all undone") << "s c s s u u u" << 1 << false << true;
        QTest::newRow("invert is a step") << "s i" << 1 << true << false;
        QTest::newRow("invert undone") << "s i u" << 1 << false << true;
        QTest::newRow("a stroke while inverted") << "s i s" << 2 << true << false;
        QTest::newRow("clear ends the inversion") << "s i c" << 0 << false << false;
        // A clear is one step for both the items and the inversion, so a single undo restores
        // both.
        QTest::newRow("clear undone brings it back") << "s i c u" << 1 << true << true;
        // The counts run 1, 2, 0, 1, 0, then back 1, 0, 2: each clear must return its own items.
        QTest::newRow("two clears undone, strokes between")
            << "s s c s c u u u" << 2 << false << true;
        // The undone clear leaves 2 strokes, the new one makes 3, and undo and redo go to 2 and
        // back to 3. The last redo must find nothing, as the clear was dropped when the new stroke
        // was drawn.
        QTest::newRow("a stroke after an undone clear drops its redo")
            << "s s c u s u r r" << 3 << false << false;
        QTest::newRow("nothing to clear is no step") << "c" << 0 << false << false;
        QTest::newRow("many crossing strokes, half undone")
            << "s s s s s s s s u u u u" << 4 << false << true;
    }

    void steps()
    {
        QFETCH(QString, steps);
        QFETCH(int, items);
        QFETCH(bool, inverted);
        QFETCH(bool, canRedo);
        Document document;
        document.setSize(QSize(140, 130), 1);
        document.setBackgroundPicture(picture(QSize(140, 130)));
        // Undo does not wind this back, so a stroke drawn after an undo differs in colour and
        // place from the undone one. In "s s u s" the last is stroke 2, and mixing it up with
        // stroke 1 would show.
        int strokes = 0;
        for (const QString &step : steps.split(' ')) {
            if (step == "s")
                drawStroke(document, strokes++);
            else if (step == "c")
                document.clear();
            else if (step == "i")
                document.invert();
            else if (step == "u")
                document.undo();
            else
                document.redo();
            // After every step the kept pixels are exactly the items painted afresh.
            QCOMPARE(document.render(QRect(0, 0, 140, 130)), paintedAfresh(document));
        }
        QCOMPARE(int(document.items().size()), items);
        QCOMPARE(document.isInverted(), inverted);
        QCOMPARE(document.history().canRedo(), canRedo);
    }

    // A new picture shows as it is only over nothing drawn, on no page, not inverted: only then
    // can the window system show it before the drawing is painted.
    void aNewPictureShowsAloneOnlyOverNothing()
    {
        Document document;
        document.setSize(QSize(140, 130), 1);
        QVERIFY(document.showsPictureAlone());
        drawStroke(document, 0);
        QVERIFY(!document.showsPictureAlone());
        document.clear();
        QVERIFY(document.showsPictureAlone());
        document.setPage(Qt::white);
        QVERIFY(!document.showsPictureAlone());
        document.setPage(QColor());
        document.invert();
        QVERIFY(!document.showsPictureAlone());
        document.undo();
        QVERIFY(document.showsPictureAlone());
    }

    void aWipeKeepsItsItemsNotItsPixels()
    {
        // A 4K screen's layer is 33 MB: the wipe's undo must not keep a copy of it.
        Document document;
        document.setSize(QSize(3840, 2160), 1);
        document.setBackgroundPicture(picture(QSize(3840, 2160)));
        for (int i = 0; i < 5; ++i)
            drawStroke(document, i);
        const size_t before = document.historyBytes();
        document.clear();
        // The difference is unsigned: a history that shrank on the clear would wrap to a huge
        // number and fail here too.
        QVERIFY2(document.historyBytes() - before < 64 * 1024,
            qPrintable(QString::number(document.historyBytes() - before)));
        document.undo();
        // The five strokes end by x 118 and y 88, plus at most 3 for half a width, so this corner
        // holds all the ink.
        QCOMPARE(
            document.render(QRect(0, 0, 200, 200)), paintedAfresh(document).copy(0, 0, 200, 200));
    }

    void theHistoryKeepsToItsBudget_data()
    {
        QTest::addColumn<QString>("step"); // what is done over and over
        QTest::newRow("crossing strokes") << "s";
        QTest::newRow("strokes and wipes") << "sc";
    }

    void theHistoryKeepsToItsBudget()
    {
        QFETCH(QString, step);
        Document document;
        document.setSize(QSize(140, 130), 1);
        document.setBackgroundPicture(picture(QSize(140, 130)));
        // For scale, one 140 by 130 layer at four bytes a pixel takes 72,800 bytes, so fewer than
        // two would fit in these 122,880.
        constexpr size_t budget = 120 * 1024;
        document.setHistoryBudget(budget);
        QSignalSpy told(&document, &Document::historyChanged);
        int strokes = 0;
        for (int round = 0; round < 150; ++round) {
            for (const QChar kind : step) {
                if (kind == 's')
                    drawStroke(document, strokes++);
                else
                    document.clear();
            }
            // Checked after each round, since a history that overran and was trimmed later would
            // pass a check at the end.
            QVERIFY2(document.historyBytes() <= budget,
                qPrintable(QString::number(document.historyBytes())));
        }
        QVERIFY(document.historyShortened());
        QVERIFY(told.count() > 0);
        const int reach = document.undoReach();
        // The rounds make 150 steps for "s" and 300 for "sc". A reach below that shows that old
        // steps were dropped, one above 0 that not all were.
        QVERIFY2(reach > 0 && reach < 150 * step.size(), qPrintable(QString::number(reach)));
        // Undo goes back exactly as far as it says, showing the right pixels all the way.
        for (int i = 0; i < reach; ++i) {
            QVERIFY(document.canUndo());
            document.undo();
            QCOMPARE(document.render(QRect(0, 0, 140, 130)), paintedAfresh(document));
        }
        QVERIFY(!document.canUndo());
        const QImage floor = document.render(QRect(0, 0, 140, 130));
        // Strokes whose undo steps were dropped remain as items, so the count here need not be 0.
        // One more undo must leave both items and pixels alone.
        const auto itemsAtFloor = document.items().size();
        document.undo();
        QCOMPARE(document.items().size(), itemsAtFloor);
        QCOMPARE(document.render(QRect(0, 0, 140, 130)), floor);
        for (int i = 0; i < reach; ++i)
            document.redo();
        // Redoing the whole way must not cost any undo steps.
        QCOMPARE(document.undoReach(), reach);
        QCOMPARE(document.render(QRect(0, 0, 140, 130)), paintedAfresh(document));
    }

    void theBudgetFollowsTheMachine_data()
    {
        QTest::addColumn<quint64>("memory");
        QTest::addColumn<quint64>("budget");
        constexpr quint64 mib = 1024 * 1024;
        // The other rows fit a sixteenth of the memory, capped at 256 MiB: 512 gives 32, 2048
        // gives 128, and 65536 would give 4096 but for the cap. Unknown memory, passed as 0, gets
        // the cap instead of a budget of 0.
        QTest::newRow("unknown") << quint64(0) << 256 * mib;
        QTest::newRow("a small machine") << 512 * mib << 32 * mib;
        QTest::newRow("2 GiB") << 2048 * mib << 128 * mib;
        QTest::newRow("64 GiB") << 65536 * mib << 256 * mib;
    }

    void theBudgetFollowsTheMachine()
    {
        QFETCH(quint64, memory);
        QFETCH(quint64, budget);
        QCOMPARE(quint64(Document::budgetFor(memory)), budget);
    }

    void aStrokeWithoutSamplesIsNoStep()
    {
        Document document;
        document.setSize(QSize(50, 50), 1);
        drawPenStroke(document, Qt::black, 5, { QPointF(25, 25) });
        QVERIFY(document.items().empty());
        QVERIFY(!document.history().canUndo());
    }

    void inkDrawnWhileInvertedShowsAsChosen()
    {
        Document document;
        document.setSize(QSize(60, 60), 1);
        document.setBackgroundPicture(picture(QSize(60, 60)));
        document.invert();
        drawPenStroke(document, QColor(250, 20, 40), 9, { QPointF(10, 30), QPointF(50, 30) });
        QCOMPARE(document.render(QRect(0, 0, 60, 60)).pixel(30, 30), qRgb(250, 20, 40));
    }

    // A monitor plugged in while drawing: the picture of the old desktop stays 1:1 where it
    // was, the new part shows the background, and the drawing is where it was drawn.
    void aLargerDesktopKeepsPictureAndDrawingInPlace()
    {
        Document document;
        document.setSize(QSize(100, 50), 1);
        const QImage old = picture(QSize(100, 50));
        document.setBackgroundPicture(old);
        drawStroke(document, 0);
        const QImage before = document.render(QRect(0, 0, 100, 50));
        document.setSize(QSize(200, 50), 1);
        const QImage after = document.render(QRect(0, 0, 200, 50));
        QCOMPARE(after.copy(0, 0, 100, 50), before);
        // The stroke's last sample is at x 118, so x 150 is free of ink as well as beyond the old
        // picture.
        QCOMPARE(after.pixel(150, 25), QColor(Qt::white).rgb());
    }

    // Unplugged and plugged in again: what was drawn on the monitor that went comes back, and
    // stays one undo step.
    void aSmallerDesktopKeepsWhatWasDrawnBeyondIt()
    {
        Document document;
        document.setSize(QSize(200, 50), 1);
        drawPenStroke(document, Qt::black, 6, { QPointF(140, 25), QPointF(180, 25) });
        document.setSize(QSize(100, 50), 1);
        QCOMPARE(document.render(QRect(0, 0, 100, 50)).size(), QSize(100, 50));
        document.setSize(QSize(200, 50), 1);
        QCOMPARE(document.render(QRect(0, 0, 200, 50)).pixel(160, 25), qRgb(0, 0, 0));
        document.undo();
        QCOMPARE(document.render(QRect(0, 0, 200, 50)).pixel(160, 25), QColor(Qt::white).rgb());
    }

    void seeThrough_data()
    {
        // s: a stroke, i: invert, w: a white page, f: frozen again.
        QTest::addColumn<QString>("steps");
        QTest::newRow("a stroke") << "s";
        QTest::newRow("strokes, one inverted") << "s i s";
        QTest::newRow("a page covers the desktop") << "s w";
        QTest::newRow("frozen again") << "s f";
    }

    // Where nothing is drawn the live desktop shows through: transparent in what the view paints
    // and what a save renders; the ink itself is what the frozen picture shows of it.
    void seeThrough()
    {
        QFETCH(QString, steps);
        Document document;
        document.setSize(QSize(140, 130), 1);
        document.setBackgroundPicture(picture(QSize(140, 130)));
        document.setSeeThrough(true);
        int strokes = 0;
        for (const QString &step : steps.split(' ')) {
            if (step == "s")
                drawStroke(document, strokes++);
            else if (step == "i")
                document.invert();
            else if (step == "w")
                document.setPage(Qt::white);
            else
                document.setSeeThrough(false);
        }
        const QRect all(0, 0, 140, 130);
        const QImage rendered = document.render(all);
        // The view paints over what its window showed before.
        QImage painted(all.size(), QImage::Format_ARGB32_Premultiplied);
        // An opaque fill: if paint blended over it instead of replacing it, the colour would
        // remain wherever nothing is drawn and differ from the render.
        painted.fill(qRgb(9, 99, 199));
        {
            QPainter painter(&painted);
            document.paint(painter, all);
        }
        const QImage frozen = paintedAfresh(document);
        // The ink alone, to tell by its alpha where nothing is drawn (0) and where ink covers
        // fully (255). Antialiased edges lie between, and while see-through they are held just to
        // view and render agreeing.
        QImage ink(all.size(), QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        {
            QPainter painter(&ink);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const auto &item : document.items())
                item->paint(painter);
        }
        int inkPixels = 0;
        for (int y = 0; y < all.height(); ++y) {
            for (int x = 0; x < all.width(); ++x) {
                const QRgb shown = rendered.pixel(x, y);
                if (shown != painted.pixel(x, y))
                    QFAIL(qPrintable(
                        QStringLiteral("view and render differ at %1,%2").arg(x).arg(y)));
                const int inkAlpha = qAlpha(ink.pixel(x, y));
                inkPixels += inkAlpha == 255;
                // The page is asked about first, because it makes even pixels without ink opaque
                // and the see-through checks below would reject them.
                if (document.page().isValid()) {
                    if (qAlpha(shown) != 255)
                        QFAIL("the page must cover the desktop");
                } else if (!document.isSeeThrough()) {
                    if (shown != frozen.pixel(x, y))
                        QFAIL("frozen again, the picture must show as before");
                } else if (inkAlpha == 0 && qAlpha(shown) != 0) {
                    QFAIL(qPrintable(QStringLiteral("not see-through at %1,%2").arg(x).arg(y)));
                } else if (inkAlpha == 255 && shown != frozen.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("ink differs at %1,%2").arg(x).arg(y)));
                }
            }
        }
        // Guards against a pass in which no ink was there to compare.
        QVERIFY(inkPixels > 100);
    }

    // At a scale of 1.5 the logical size is rounded (67 for 100 device pixels, which is 100.5):
    // the screen's own picture sets the device size, and shows and saves unresampled.
    void aFractionalScaleShowsTheScreenPixelsExactly()
    {
        Document document;
        document.setSize(QSize(67, 67), 1.5);
        const QImage screen = picture(QSize(100, 100));
        document.setBackgroundPicture(screen);
        const QImage shown = document.render(QRect(0, 0, 67, 67));
        QCOMPARE(shown.size(), QSize(100, 100));
        QImage expected = screen;
        // Setting the ratio relabels the pixels without resampling them.
        expected.setDevicePixelRatio(1.5);
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), expected);
    }

    // A picture in logical pixels (a scaled screen's generic grab) still fills the surface.
    void aPictureInLogicalPixelsFillsTheSurface()
    {
        Document document;
        document.setSize(QSize(50, 50), 2);
        QImage logical(QSize(50, 50), QImage::Format_RGB32);
        logical.fill(qRgb(20, 120, 220));
        document.setBackgroundPicture(logical);
        const QImage shown = document.render(QRect(0, 0, 50, 50));
        QCOMPARE(shown.size(), QSize(100, 100));
        // The last device pixel: a picture placed 1:1 would end at 49. The flat colour keeps the
        // result independent of how the scaling interpolates.
        QCOMPARE(shown.pixel(99, 99), qRgb(20, 120, 220));
    }
};

QTEST_MAIN(DocumentTest)
#include "test_document.moc"
