// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Badge.h"
#include "surface/Canvas.h"
#include "surface/NibStroke.h"
#include "surface/PenMarker.h"
#include "surface/Pixelation.h"
#include "surface/SelectTool.h"
#include "surface/SelectionRules.h"
#include "surface/Shape.h"
#include "surface/Stroke.h"
#include "surface/TextItem.h"
#include "surface/ToolRouter.h"

#include <QFont>
#include <QtTest>

namespace {

const QColor red(230, 20, 20);
const QColor blue(20, 80, 230);

// A picture with detail everywhere: a repaint that leaves a pixel of the wrong thing shows.
QImage picture(const QSize &size)
{
    QImage made(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            made.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
    return made;
}

std::shared_ptr<const Item> makeItem(const QString &kind)
{
    if (kind == "stroke") {
        auto stroke = std::make_shared<Stroke>(red, 6);
        for (const QPointF &p :
            { QPointF(40, 40), QPointF(60, 55), QPointF(80, 45), QPointF(95, 70) })
            stroke->add(p);
        stroke->finish();
        return stroke;
    }
    if (kind == "highlight") {
        auto stroke = std::make_shared<Stroke>(
            Stroke::colourFor(Stroke::Look::Highlight, red), 16, Stroke::Look::Highlight);
        for (const QPointF &p : { QPointF(40, 60), QPointF(70, 62), QPointF(100, 58) })
            stroke->add(p);
        stroke->finish();
        return stroke;
    }
    if (kind == "nib") {
        auto nib = std::make_shared<NibStroke>(red, 6);
        for (const QPointF &p : { QPointF(40, 40), QPointF(70, 60), QPointF(90, 50) })
            nib->add(p);
        return nib;
    }
    if (kind == "rectangle")
        return std::make_shared<Shape>(Shape::Kind::Rectangle, QLineF(40, 40, 100, 80), red, 4);
    if (kind == "arrow")
        return std::make_shared<Shape>(Shape::Kind::Arrow, QLineF(40, 80, 100, 40), red, 4);
    if (kind == "text") {
        QFont font;
        font.setPixelSize(20);
        return std::make_shared<TextItem>(QPointF(40, 40), QStringLiteral("Tavrin"), font, red);
    }
    if (kind == "badge")
        return std::make_shared<Badge>(QPointF(60, 60), 16, red, 3);
    // The blocks of what lay under, as the tool keeps them.
    QImage blocks(5, 4, QImage::Format_ARGB32_Premultiplied);
    blocks.fill(QColor(90, 160, 40));
    blocks.setPixel(2, 1, qRgb(10, 10, 200));
    return std::make_shared<Pixelation>(QRectF(40, 40, 60, 48), blocks);
}

// A document over a picture: an item, with an older stroke under it and a newer one over it
// that both cross where the item is and where it goes.
struct Drawing
{
    explicit Drawing(std::shared_ptr<const Item> edited)
    {
        document.setSize(QSize(240, 160), 1);
        document.setBackgroundPicture(picture(QSize(240, 160)));
        document.add(crossing(QPointF(20, 50), QPointF(220, 70), blue));
        item = edited;
        document.add(item);
        document.add(crossing(QPointF(30, 110), QPointF(210, 30), QColor(250, 210, 0)));
    }
    static std::shared_ptr<const Item> crossing(const QPointF &a, const QPointF &b, const QColor &c)
    {
        auto stroke = std::make_shared<Stroke>(c, 5);
        stroke->add(a);
        stroke->add((a + b) / 2 + QPointF(0, 9));
        stroke->add(b);
        stroke->finish();
        return stroke;
    }
    QImage shown() const { return document.render(QRect(0, 0, 240, 160)); }
    // The same items drawn afresh on a document of their own.
    QImage fresh() const
    {
        Document other;
        other.setSize(document.size(), 1);
        other.setBackgroundPicture(document.backgroundPicture());
        for (const auto &each : document.items())
            other.add(each);
        return other.render(QRect(0, 0, 240, 160));
    }

    Document document;
    std::shared_ptr<const Item> item;
};

// A surface with a rectangle and a badge, and the select tool on it.
struct ToolDesk
{
    ToolDesk()
        : surface(makeSurface(window)), tool(surface->document(), pen, *surface, surface->zoom())
    {
        window.show();
        document().add(rectangle);
        document().add(badge);
    }
    static Canvas *makeSurface(QWidget &window)
    {
        window.resize(400, 300);
        auto *made = new Canvas(&window);
        made->resize(400, 300);
        made->setBackgroundPicture(picture(QSize(400, 300)));
        return made;
    }
    Document &document() { return surface->document(); }
    void drag(const QList<QPointF> &points, Qt::KeyboardModifiers keys = {})
    {
        tool.press({ points.first(), 1, keys });
        for (const QPointF &p : points.mid(1))
            tool.move({ p, 1, keys });
        tool.release({ points.last(), 1, keys });
    }
    void click(const QPointF &at, Qt::KeyboardModifiers keys = {}) { drag({ at }, keys); }

    QWidget window;
    PenSettings pen;
    Canvas *surface;
    SelectTool tool;
    std::shared_ptr<const Item> rectangle
        = std::make_shared<Shape>(Shape::Kind::Rectangle, QLineF(50, 50, 120, 100), red, 4);
    std::shared_ptr<const Item> badge = std::make_shared<Badge>(QPointF(250, 200), 14, blue, 1);
};

} // namespace

class SelectTest : public QObject
{
    Q_OBJECT
private slots:
    // Every kind of item moved, sized, recoloured, widened and deleted: the drawing shows what
    // the same items drawn afresh show, the old place shows the picture and the other strokes
    // again, and an undo and a redo give back exactly the pixels of before and after.
    void editsShowAsDrawnAfreshAndUndoExactly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("edit");
        const QStringList kinds { "stroke", "highlight", "nib", "rectangle", "arrow", "text",
            "badge", "pixelation" };
        for (const QString &kind : kinds) {
            for (const char *edit : { "move", "resize", "recolour", "width", "delete" }) {
                // A pixelation has no colour or width of its own.
                if (kind == "pixelation"
                    && (QString(edit) == "recolour" || QString(edit) == "width"))
                    continue;
                QTest::newRow(qPrintable(kind + " " + edit)) << kind << QString(edit);
            }
        }
    }
    void editsShowAsDrawnAfreshAndUndoExactly()
    {
        QFETCH(QString, kind);
        QFETCH(QString, edit);
        Drawing drawing(makeItem(kind));
        Document &document = drawing.document;
        const QImage before = drawing.shown();
        const int steps = document.history().count();
        const auto item = drawing.item;
        std::shared_ptr<const Item> changed;
        if (edit == "move")
            changed = item->placed(QTransform::fromTranslate(110, 50));
        else if (edit == "resize")
            changed = item->placed(SelectionRules::mapping(
                item->bounds(), QRectF(item->bounds().topLeft(), item->bounds().size() * 1.5)));
        else if (edit == "recolour")
            changed = item->recoloured(QColor(0, 160, 60));
        else if (edit == "width")
            changed = item->withPenWidth(12);
        QVERIFY(edit == "delete" || changed);
        if (changed)
            document.replace({ item }, { changed });
        else
            document.withdraw({ item });
        QCOMPARE(document.history().count(), steps + 1);
        const QImage after = drawing.shown();
        QVERIFY(after != before);
        QCOMPARE(after, drawing.fresh());
        if (edit == "move") {
            // Where it was, nothing of it is left.
            Drawing without(Drawing::crossing(QPointF(-10, -10), QPointF(-5, -5), red));
            const QRect old = item->bounds().toAlignedRect() & QRect(0, 0, 240, 160);
            QCOMPARE(after.copy(old), without.shown().copy(old));
        }
        document.undo();
        QCOMPARE(drawing.shown(), before);
        QVERIFY(std::find(document.items().begin(), document.items().end(), item)
            != document.items().end());
        document.redo();
        QCOMPARE(drawing.shown(), after);
    }

    // A drag shows the item where the pointer is all along and ends as one step; dropped, the
    // drawing is as it was.
    void anEditInProgressIsOneStep()
    {
        Drawing drawing(makeItem("rectangle"));
        Document &document = drawing.document;
        const QImage before = drawing.shown();
        const int steps = document.history().count();
        document.beginEdit({ drawing.item });
        for (int dx = 5; dx <= 60; dx += 5)
            document.showEdit({ drawing.item->placed(QTransform::fromTranslate(dx, dx / 2)) });
        QCOMPARE(document.history().count(), steps);
        document.endEdit();
        QCOMPARE(document.history().count(), steps + 1);
        QCOMPARE(drawing.shown(), drawing.fresh());
        document.undo();
        QCOMPARE(drawing.shown(), before);
        // An edit that changed nothing is no step.
        document.beginEdit({ drawing.item });
        document.endEdit();
        QCOMPARE(document.history().index(), steps);
    }

    // Dragging the slider across widths is one step; a colour after it is another.
    void aRunOfWidthsIsOneStep()
    {
        Drawing drawing(makeItem("rectangle"));
        Document &document = drawing.document;
        const QImage before = drawing.shown();
        const int steps = document.history().count();
        ItemList now { drawing.item };
        for (int width = 5; width <= 15; ++width) {
            const ItemList next { now.front()->withPenWidth(width) };
            document.replace(now, next, true);
            now = next;
        }
        QCOMPARE(document.history().count(), steps + 1);
        const ItemList coloured { now.front()->recoloured(blue) };
        document.replace(now, coloured, false);
        QCOMPARE(document.history().count(), steps + 2);
        document.undo();
        document.undo();
        QCOMPARE(drawing.shown(), before);
    }

    void rules_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<int>("corner");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<QRectF>("expected");
        using C = SelectionRules::Corner;
        const QRectF frame(100, 100, 100, 50);
        QTest::newRow("bottom right grows") << frame << int(C::BottomRight) << QPointF(300, 250)
                                            << false << QRectF(100, 100, 200, 150);
        QTest::newRow("top left grows, bottom right stays")
            << frame << int(C::TopLeft) << QPointF(50, 75) << false << QRectF(50, 75, 150, 75);
        QTest::newRow("never crosses the anchor")
            << frame << int(C::BottomRight) << QPointF(20, 20) << false << QRectF(100, 100, 4, 4);
        QTest::newRow("shift keeps proportions")
            << frame << int(C::BottomRight) << QPointF(400, 160) << true
            << QRectF(100, 100, 300, 150);
        QTest::newRow("shift from the top right")
            << frame << int(C::TopRight) << QPointF(210, 0) << true << QRectF(100, 0, 300, 150);
    }
    void rules()
    {
        QFETCH(QRectF, frame);
        QFETCH(int, corner);
        QFETCH(QPointF, to);
        QFETCH(bool, keepAspect);
        QFETCH(QRectF, expected);
        const QRectF got
            = SelectionRules::resized(frame, SelectionRules::Corner(corner), to, keepAspect);
        QCOMPARE(got, expected);
        QCOMPARE(SelectionRules::mapping(frame, got).mapRect(frame), expected);
    }

    void cornersAndHits()
    {
        using C = SelectionRules::Corner;
        const QRectF frame(100, 100, 100, 50);
        QCOMPARE(SelectionRules::cornerAt(frame, QPointF(103, 97), 6), C::TopLeft);
        QCOMPARE(SelectionRules::cornerAt(frame, QPointF(199, 152), 6), C::BottomRight);
        QCOMPARE(SelectionRules::cornerAt(frame, QPointF(150, 100), 6), C::None);
        // A thin line is hit on it, not beside it; the topmost of two wins; an eraser's stroke
        // is never picked up.
        const auto line
            = std::make_shared<Shape>(Shape::Kind::Line, QLineF(0, 50, 200, 50), red, 2);
        const auto badge = std::make_shared<Badge>(QPointF(100, 50), 12, blue, 1);
        auto eraser = std::make_shared<Stroke>(red, 30, Stroke::Look::Eraser);
        eraser->add(QPointF(20, 50));
        eraser->add(QPointF(60, 50));
        eraser->finish();
        const ItemList items { line, badge, eraser };
        QCOMPARE(SelectionRules::topmostAt(items, QPointF(30, 51), 3), line);
        QCOMPARE(SelectionRules::topmostAt(items, QPointF(30, 60), 3), nullptr);
        QCOMPARE(SelectionRules::topmostAt(items, QPointF(100, 50), 3), badge);
        QCOMPARE(SelectionRules::topmostAt(items, QPointF(40, 30), 3), nullptr);
        QCOMPARE(SelectionRules::inside(items, QRectF(80, 30, 40, 40)), ItemList { badge });
        QCOMPARE(
            SelectionRules::inside(items, QRectF(-10, 0, 230, 100)), (ItemList { line, badge }));
    }

    // Through the tool as the surface drives it: a click selects the topmost item, a drag moves
    // it as one step, Esc drops the selection.
    void aClickSelectsAndADragMoves()
    {
        ToolDesk desk;
        desk.click(QPointF(85, 50)); // on the rectangle's top edge
        QCOMPARE(desk.tool.selection(), ItemList { desk.rectangle });
        const int steps = desk.document().history().count();
        desk.drag({ QPointF(85, 50), QPointF(100, 60), QPointF(125, 80) });
        QCOMPARE(desk.document().history().count(), steps + 1);
        QCOMPARE(desk.tool.selection().size(), size_t(1));
        QCOMPARE(
            desk.tool.selection().front()->bounds(), desk.rectangle->bounds().translated(40, 30));
        // Undo puts it back, and the selection follows it.
        desk.document().undo();
        QCOMPARE(desk.tool.selection(), ItemList { desk.rectangle });
        QVERIFY(desk.tool.cancel());
        QVERIFY(desk.tool.selection().empty());
        QVERIFY(!desk.tool.cancel());
        // A click inside an outline, away from its lines, is on nothing.
        desk.click(QPointF(85, 75));
        QVERIFY(desk.tool.selection().empty());
    }

    void aBandShiftAndDelete()
    {
        ToolDesk desk;
        desk.drag({ QPointF(20, 20), QPointF(200, 150), QPointF(300, 260) });
        QCOMPARE(desk.tool.selection(), (ItemList { desk.rectangle, desk.badge }));
        desk.click(QPointF(250, 200), Qt::ShiftModifier);
        QCOMPARE(desk.tool.selection(), ItemList { desk.rectangle });
        desk.click(QPointF(250, 200), Qt::ShiftModifier);
        QCOMPARE(desk.tool.selection(), (ItemList { desk.rectangle, desk.badge }));
        // Both move together.
        desk.drag({ QPointF(250, 200), QPointF(240, 190) });
        QCOMPARE(desk.tool.selection().size(), size_t(2));
        QCOMPARE(desk.tool.selection().back()->bounds(), desk.badge->bounds().translated(-10, -10));
        QVERIFY(desk.tool.removeSelected());
        QVERIFY(desk.document().items().empty());
        desk.document().undo();
        QCOMPARE(desk.document().items().size(), size_t(2));
        // A band that holds nothing wholly selects nothing.
        desk.drag({ QPointF(60, 60), QPointF(100, 90) });
        QVERIFY(desk.tool.selection().empty());
    }

    void aCornerSizesAndThePenChanges()
    {
        ToolDesk desk;
        desk.pen.setColour(blue); // nothing selected: the pen only
        desk.click(QPointF(85, 50));
        const QRectF frame = SelectionRules::frameOf(desk.tool.selection());
        // The bottom-right handle, dragged with Shift, doubles the frame in both directions.
        desk.drag({ frame.bottomRight(), frame.bottomRight() + QPointF(frame.width(), 10) },
            Qt::ShiftModifier);
        const QRectF sized = SelectionRules::frameOf(desk.tool.selection());
        QCOMPARE(sized.topLeft(), frame.topLeft());
        QVERIFY(qAbs(sized.width() / sized.height() - frame.width() / frame.height()) < 0.1);
        QVERIFY(sized.width() > 1.8 * frame.width());
        // A colour key and the slider act on it; the slider's run of widths is one step.
        const int steps = desk.document().history().count();
        desk.pen.setColour(blue); // the pen's colour already: still a choice
        for (int width = 5; width <= 9; ++width)
            desk.pen.setWidth(width);
        QCOMPARE(desk.document().history().count(), steps + 2);
        const QImage shown = desk.surface->shownImage();
        const QPointF onTop = desk.tool.selection().front()->bounds().topLeft() + QPointF(8, 8);
        QCOMPARE(QColor(shown.pixel(onTop.toPoint())), blue);
    }
};

QTEST_MAIN(SelectTest)
#include "test_select.moc"
