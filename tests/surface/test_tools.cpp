// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Canvas.h"
#include "surface/PenMarker.h"
#include "surface/ShapeGeometry.h"
#include "surface/ShapeTool.h"
#include "surface/TextBox.h"
#include "surface/TextItem.h"
#include "surface/TextTool.h"
#include "surface/ToolRouter.h"

#include <QClipboard>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>

namespace {

// Ink is judged against this exact white, so the tests need an untouched surface to render as
// opaque white. rgb() carries full alpha, so a transparent pixel would count as ink too.
const QColor paper(255, 255, 255);
const QColor red(230, 20, 20);

// One step of difference in one channel is enough, so the soft edge pixels of a line count as ink.
// Checks for blank pixels therefore keep a few pixels clear of an edge. The point must lie inside
// the image.
bool inked(const QImage &shown, int x, int y)
{
    return shown.pixel(x, y) != paper.rgb();
}

// QRect's right() and bottom() are the last column and row inside it, hence <= in both loops:
// QRect(60, 60, 180, 80) is read from x = 60 to 239 and y = 60 to 139, 14,400 pixels.
int inkedIn(const QImage &shown, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += inked(shown, x, y);
    return count;
}

// A surface in a window of its own, with a router as the program has one.
struct Desk
{
    Desk()
    {
        window.resize(400, 300);
        surface = new Canvas(&window);
        surface->resize(400, 300);
        // Colour and width are fixed here because the pixel checks depend on them: at width 4 a
        // horizontal line along y = 100 covers about y = 98 to 102.
        surface->setPenColour(red);
        surface->setPenWidth(4);
        marker = new PenMarker(surface);
        // The surface and the marker must exist first, since the router is built on references to
        // both and to the surface's pen settings.
        router = std::make_unique<ToolRouter>(*surface, surface->penSettings(), *marker);
        window.show();
    }
    // Emits the surface's own signals, so no mouse events are involved and points are in surface
    // coordinates. The first point is sent as the press and again as a move, so a list of one
    // point acts as a click. The list must not be empty, as first() and last() need an element.
    void drag(const QList<QPointF> &points, Qt::KeyboardModifiers keys = {})
    {
        emit surface->pressed({ points.first(), 1, keys });
        for (const QPointF &p : points)
            emit surface->moved({ p, 1, keys });
        emit surface->released({ points.last(), 1, keys });
    }
    // The surface's own image, without the widgets that lie over it; a grab of the window shows
    // those as well.
    QImage shown() const { return surface->shownImage(); }
    // Searched afresh on each call by type and object name; null when the surface has no such
    // child.
    TextBox *textBox() const { return surface->findChild<TextBox *>(QStringLiteral("编辑框")); }

    QWidget window;
    Canvas *surface;
    PenMarker *marker;
    // Declared last so that it is destroyed first, while the surface and marker it was given still
    // exist; the window goes last.
    std::unique_ptr<ToolRouter> router;
};

} // namespace

// A slot whose name ends in _data supplies the rows for the slot it is named after. Each test that
// draws builds its own Desk, so its undo history starts empty and steps can be counted from zero.
class ToolsTest : public QObject
{
    Q_OBJECT
private slots:
    void shapeGeometry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QLineF>("expected");
        const QPointF from(100, 100);
        // Lines keep their drag's length along the nearest multiple of 45 degrees.
        QTest::newRow("line free")
            << "line" << QPointF(160, 130) << false << QLineF(from, QPointF(160, 130));
        // The drag is (100, 10), about 6 degrees off horizontal, so it turns onto the horizontal
        // and keeps its length of about 100.5: the end is near (200.5, 100), not (200, 100).
        QTest::newRow("line near horizontal")
            << "line" << QPointF(200, 110) << true
            << QLineF(from, QPointF(100 + std::hypot(100, 10), 100));
        QTest::newRow("line near vertical up")
            << "line" << QPointF(95, 20) << true
            << QLineF(from, QPointF(100, 100 - std::hypot(5, 80)));
        // hypot(70, 70) / sqrt(2) is 70, so the expected end is (170, 30), the drag's own end: a
        // line already on a diagonal stays where it is.
        QTest::newRow("line near diagonal")
            << "line" << QPointF(170, 30) << true
            << QLineF(from, from + QPointF(1, -1) * std::hypot(70, 70) / std::sqrt(2.0));
        QTest::newRow("line leftwards") << "line" << QPointF(20, 104) << true
                                        << QLineF(from, QPointF(100 - std::hypot(80, 4), 100));
        // A drag of no length has no direction to snap, and must still give the point itself.
        QTest::newRow("line of no length") << "line" << from << true << QLineF(from, from);
        // Boxes are spanned from the press point; square ones take the drag's larger extent.
        QTest::newRow("box free") << "box" << QPointF(160, 130) << false
                                  << QLineF(from, QPointF(160, 130));
        QTest::newRow("box square down right")
            << "box" << QPointF(160, 130) << true << QLineF(from, QPointF(160, 160));
        // The drag is (-10, -60), so the side is 60 and both axes keep their sign: the square
        // reaches up and left to (40, 40), and the press point becomes its bottom-right corner.
        QTest::newRow("box square up left")
            << "box" << QPointF(90, 40) << true << QLineF(QPointF(40, 40), from);
        // The drag is (80, -30): the side is 80, to the right in x but upwards in y, which gives x
        // from 100 to 180 and y from 20 to 100.
        QTest::newRow("box square up right")
            << "box" << QPointF(180, 70) << true << QLineF(QPointF(100, 20), QPointF(180, 100));
    }

    void shapeGeometry()
    {
        QFETCH(QString, kind);
        QFETCH(QPointF, to);
        QFETCH(bool, shift);
        QFETCH(QLineF, expected);
        const QPointF from(100, 100);
        QLineF actual;
        if (kind == "line") {
            actual = ShapeGeometry::line(from, to, shift);
        } else {
            const QRectF box = ShapeGeometry::box(from, to, shift);
            // The box is turned into the line from its top-left to its bottom-right corner, so
            // both kinds share one comparison. This also checks that a box dragged up or left
            // comes back with its corners in order.
            actual = QLineF(box.topLeft(), box.bottomRight());
        }
        // Each end may be off by a tiny distance, since snapping goes through lengths and angles
        // that round. A failure prints the line that was actually returned.
        QVERIFY2(QLineF(actual.p1(), expected.p1()).length() < 1e-6
                && QLineF(actual.p2(), expected.p2()).length() < 1e-6,
            qPrintable(QString("(%1,%2)-(%3,%4)")
                           .arg(actual.x1())
                           .arg(actual.y1())
                           .arg(actual.x2())
                           .arg(actual.y2())));
    }

    void anArrowHeadSitsAtTheEndAndGrowsWithTheWidth()
    {
        const QLineF line(QPointF(0, 0), QPointF(200, 0));
        const auto thin = ShapeGeometry::arrow(line, 2);
        const auto thick = ShapeGeometry::arrow(line, 10);
        // The first point of the head is its tip and lies exactly on the line's end. A thicker pen
        // gives a taller head that takes more of the length, leaving a shorter shaft.
        QCOMPARE(thin.head.first(), QPointF(200, 0));
        QCOMPARE(thin.shaft.p2().y(), 0.0);
        QVERIFY(thick.head.boundingRect().height() > thin.head.boundingRect().height());
        QVERIFY(thick.shaft.length() < thin.shaft.length());
        // A short arrow is all head, never a head longer than the line.
        const auto stubby = ShapeGeometry::arrow(QLineF(0, 0, 6, 0), 10);
        // The line is 6 long and the pen 10 wide, so the head takes the whole length: no shaft
        // remains, and the head does not reach back past the start at x = 0. The small tolerances
        // allow for rounding.
        QVERIFY(stubby.shaft.length() < 1e-9);
        QVERIFY(stubby.head.boundingRect().left() >= -1e-9);
    }

    void figuresDrawOutlinesAndLeaveTheInsideAlone_data()
    {
        QTest::addColumn<ToolKind>("tool");
        QTest::addColumn<QPoint>("onOutline");
        QTest::addColumn<QRect>("untouched");
        // All rows are checked against a final figure spanned from (50, 50) to (250, 150). The
        // rectangle's top edge passes (150, 50), and the blank area stays 10 pixels inside the
        // outline, well clear of a pen 4 wide.
        QTest::newRow("rectangle")
            << ToolKind::Rectangle << QPoint(150, 50) << QRect(60, 60, 180, 80);
        QTest::newRow("ellipse") << ToolKind::Ellipse << QPoint(50, 100) << QRect(100, 80, 100, 40);
        // This area is inside the ellipse's bounding box but outside its curve. With centre (150,
        // 100) and half-axes 100 and 50, even its innermost pixel (61, 61) gives 0.79 + 0.61 =
        // 1.4, more than 1.
        QTest::newRow("ellipse corner")
            << ToolKind::Ellipse << QPoint(250, 100) << QRect(50, 50, 12, 12);
        QTest::newRow("line") << ToolKind::Line << QPoint(150, 100) << QRect(60, 150, 180, 15);
    }

    void figuresDrawOutlinesAndLeaveTheInsideAlone()
    {
        QFETCH(ToolKind, tool);
        QFETCH(QPoint, onOutline);
        QFETCH(QRect, untouched);
        Desk desk;
        desk.router->setTool(tool);
        // The drag wanders before it ends: only where it ends counts.
        desk.drag({ QPointF(50, 50), QPointF(300, 250), QPointF(120, 20), QPointF(250, 150) });
        const QImage shown = desk.shown();
        QVERIFY(inked(shown, onOutline.x(), onOutline.y()));
        QCOMPARE(inkedIn(shown, untouched), 0);
        // Nothing is left of the figure's earlier shapes.
        QCOMPARE(inkedIn(shown, QRect(270, 170, 100, 100)), 0);
        // The figure was reshaped by every move, yet only the finished one is a step.
        QCOMPARE(desk.surface->document().history().count(), 1);
    }

    void theFigureFollowsTheSliderWidth()
    {
        Desk desk;
        desk.surface->setPenWidth(12);
        desk.router->setTool(ToolKind::Line);
        desk.drag({ QPointF(50, 100), QPointF(300, 100) });
        const QImage shown = desk.shown();
        // A pen of 12 covers 6 pixels on each side of y = 100, so 105 is inked and 109 is not. At
        // the Desk's default width of 4, 105 would be blank.
        QVERIFY(inked(shown, 150, 105));
        QVERIFY(!inked(shown, 150, 109));
    }

    void shiftMakesASquare()
    {
        Desk desk;
        desk.router->setTool(ToolKind::Rectangle);
        desk.drag({ QPointF(50, 50), QPointF(250, 120) }, Qt::ShiftModifier);
        const QImage shown = desk.shown();
        QVERIFY(inked(shown, 150, 250)); // the bottom edge, 200 below the top
        // The bottom edge would be here if Shift were ignored, as the drag itself ended at y =
        // 120.
        QVERIFY(!inked(shown, 150, 120));
    }

    void aClickWithAFigureToolLeavesNothing()
    {
        Desk desk;
        desk.router->setTool(ToolKind::Arrow);
        // Press, moves and release all fall on one point, so the figure has no extent and must add
        // neither ink nor an undo step.
        desk.drag({ QPointF(50, 50), QPointF(50, 50) });
        QCOMPARE(inkedIn(desk.shown(), desk.surface->rect()), 0);
        QCOMPARE(desk.surface->document().history().count(), 0);
    }

    void freeHandInkRoundsTheCornersOfAFastStroke()
    {
        Desk desk;
        desk.drag({ QPointF(100, 100), QPointF(200, 200), QPointF(300, 100) });
        const QImage shown = desk.shown();
        // The curve runs through the midpoints between samples, never out to the sharp corner.
        QVERIFY(inked(shown, 150, 150));
        // Between the midpoints (150, 150) and (250, 150) the curve bends towards the sample (200,
        // 200). Halfway along it is at y = 150/4 + 200/2 + 150/4 = 175. The two points below rule
        // out the sharp corner and a straight cut between the midpoints.
        QVERIFY(inked(shown, 200, 175));
        QVERIFY(!inked(shown, 200, 195));
        QVERIFY(!inked(shown, 200, 150));
        // It ends where the pointer was released.
        QVERIFY(inked(shown, 299, 101));
    }

    void aHighlighterCrossingItselfIsNoDarker()
    {
        Desk desk;
        desk.router->setTool(ToolKind::Highlighter);
        desk.drag({ QPointF(50, 150), QPointF(350, 150), QPointF(350, 50), QPointF(200, 50),
            QPointF(200, 250) });
        const QImage shown = desk.shown();
        const QRgb once = shown.pixel(100, 150);
        QVERIFY(once != paper.rgb());
        // Opaque red ink would be 230 in red and 20 in green and fail both bounds.
        QVERIFY2(qRed(once) > 240 && qGreen(once) > 120, "translucent, the paper shows through");
        // The last run goes down x = 200 and crosses the first one at y = 150. Translucent
        // segments laid over each other would be darker there, so the whole stroke has to act as
        // one coat.
        QCOMPARE(shown.pixel(200, 150), once); // where it crosses itself
        QCOMPARE(shown.pixel(200, 100), once);
    }

    void anEraserDragTakesInkAwayAndIsOneStep()
    {
        Desk desk;
        desk.drag({ QPointF(50, 100), QPointF(350, 100) });
        desk.router->setTool(ToolKind::Eraser);
        desk.drag({ QPointF(200, 60), QPointF(200, 100), QPointF(200, 140) });
        QVERIFY(!inked(desk.shown(), 200, 100));
        QVERIFY(inked(desk.shown(), 100, 100));
        desk.surface->document().history().undo();
        QVERIFY(inked(desk.shown(), 200, 100));
    }

    void aFastNibLeavesNoGaps()
    {
        Desk desk;
        desk.surface->setPenWidth(20);
        desk.router->setTool(ToolKind::Nib);
        // Two samples 250 pixels apart stand for a fast hand. If the nib were only stamped at each
        // sample, everything between them would be blank.
        desk.drag({ QPointF(50, 100), QPointF(300, 100) });
        const QImage shown = desk.shown();
        // The ribbon between the two nib positions, far from either.
        for (const QPoint p : { QPoint(175, 101), QPoint(175, 110), QPoint(175, 119) })
            QVERIFY2(inked(shown, p.x(), p.y()), qPrintable(QString::number(p.y())));
        QVERIFY(!inked(shown, 175, 125));
        // Motion along the nib still leaves its edge.
        desk.drag({ QPointF(50, 200), QPointF(80, 230) });
        QVERIFY(inked(desk.shown(), 51, 202));
    }

    void everyItemUndoesToTheSamePixelsAndRedoesAsDrawn_data()
    {
        QTest::addColumn<ToolKind>("tool");
        // Text has its own tests; the laser and the select tool draw no item.
        for (const ToolDescription &tool : toolCatalogue())
            if (tool.kind != ToolKind::Text && tool.kind != ToolKind::Laser
                && tool.kind != ToolKind::Select)
                QTest::newRow(qPrintable(tool.name)) << tool.kind;
    }

    void everyItemUndoesToTheSamePixelsAndRedoesAsDrawn()
    {
        QFETCH(ToolKind, tool);
        Desk desk;
        desk.drag({ QPointF(40, 40), QPointF(360, 260) }); // ink for the eraser to take
        const QImage before = desk.shown();
        desk.router->setTool(tool);
        desk.drag({ QPointF(60, 200), QPointF(120, 90), QPointF(250, 180), QPointF(330, 60) });
        const QImage drawn = desk.shown();
        // Guards the comparisons that follow: a tool that drew nothing would pass both undo and
        // redo without proving anything. The first stroke is there so that the eraser also changes
        // something.
        QVERIFY(drawn != before);
        desk.surface->document().history().undo();
        QCOMPARE(desk.shown(), before);
        desk.surface->document().history().redo();
        QCOMPARE(desk.shown(), drawn);
    }

    // A busy toolkit merges the motions of a quick stroke: the press and one motion at its end
    // are still the whole stroke, from the press's place.
    void aStrokeWhoseMotionsWereMergedRunsFromThePress()
    {
        Desk desk;
        // Sent by hand because drag() adds a move at the press point, which would hide a stroke
        // that began only at its first move.
        emit desk.surface->pressed({ QPointF(50, 150) });
        emit desk.surface->moved({ QPointF(350, 150) });
        emit desk.surface->released({ QPointF(350, 150) });
        for (const int x : { 52, 200, 348 })
            QVERIFY2(inked(desk.shown(), x, 150), qPrintable(QString::number(x)));
    }

    // The laser's trail shows over the surface while held and for a while after, then is gone;
    // it is never in the drawing, so never in a save, and never an undo step.
    void theLaserShowsAndFadesAndIsNeverDrawn()
    {
        Desk desk;
        const QImage before = desk.shown();
        desk.router->setTool(ToolKind::Laser);
        // The trail can only be seen in a grab of the window, where widgets are painted together;
        // shown() has to stay the same throughout.
        const auto onScreen = [&] { return desk.window.grab().toImage(); };
        // The area is 1,000 pixels from the middle of the trail, and more than 200 of them must
        // differ from the paper. Being away from both ends, it does not depend on how the trail
        // starts or stops.
        const auto trailShown = [&] { return inkedIn(onScreen(), QRect(150, 145, 100, 10)) > 200; };
        emit desk.surface->pressed({ QPointF(100, 150) });
        for (int x = 100; x <= 300; x += 10)
            emit desk.surface->moved({ QPointF(x, 150) });
        QVERIFY(trailShown());
        QCOMPARE(desk.shown(), before);
        emit desk.surface->released({ QPointF(300, 150) });
        QVERIFY(trailShown());
        // Polls until the trail has gone, for at most five seconds, so the test does not depend on
        // the exact time it takes to fade.
        QTRY_VERIFY_WITH_TIMEOUT(!trailShown(), 5000);
        // The marker is a widget in the same window and would count as ink in the check of the
        // whole surface.
        desk.marker->hide();
        QCOMPARE(inkedIn(onScreen(), QRect(0, 0, 400, 300)), 0);
        QCOMPARE(desk.shown(), before);
        QVERIFY(!desk.surface->document().history().canUndo());
    }

    void textIsKeptOnEveryWayOfLeavingTheBox_data()
    {
        QTest::addColumn<QString>("leaving");
        for (const char *way :
            { "enter", "esc", "click elsewhere", "tool change", "finish", "keyboard elsewhere" })
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    void textIsKeptOnEveryWayOfLeavingTheBox()
    {
        QFETCH(QString, leaving);
        Desk desk;
        // Gives the keyboard focus somewhere to go in the last case. Declared after the desk, it
        // is destroyed before the window that is its parent.
        QLineEdit elsewhere(&desk.window);
        elsewhere.move(0, 280);
        elsewhere.show();
        // A widget has keyboard focus only in an active window, so hasFocus() below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        desk.router->setTool(ToolKind::Text);
        desk.drag({ QPointF(100, 100) });
        // A QPointer turns null if the box is deleted on leaving, which the visibility check after
        // the edit allows for.
        QPointer<TextBox> box = desk.textBox();
        QVERIFY(box && box->isVisible() && box->hasFocus());
        // Letters that are tool keys elsewhere are text here.
        QTest::keyClicks(box, "Plate");
        QCOMPARE(box->text(), QStringLiteral("Plate"));
        // While it is being typed the text is only in the box, not yet in the drawing.
        QCOMPARE(inkedIn(desk.shown(), QRect(100, 100, 80, 30)), 0);
        if (leaving == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (leaving == "esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (leaving == "click elsewhere")
            desk.drag({ QPointF(250, 200) });
        else if (leaving == "tool change")
            desk.router->setTool(ToolKind::Pen);
        else if (leaving == "finish")
            desk.router->finish();
        else
            elsewhere.setFocus();
        QVERIFY(inkedIn(desk.shown(), QRect(100, 100, 80, 30)) > 40);
        // Leaving in any of these ways adds the text exactly once, also where closing the box and
        // losing focus might each try to.
        QCOMPARE(desk.surface->document().history().count(), 1);
        // A click elsewhere with the text tool can open a box at the new place, so a visible box
        // is no failure there.
        if (leaving != "click elsewhere")
            QVERIFY(!box || !box->isVisible());
        desk.surface->document().history().undo();
        QCOMPARE(inkedIn(desk.shown(), desk.surface->rect()), 0);
    }

    void theTextBoxShowsTheTextWhereItIsPut()
    {
        Desk desk;
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        desk.surface->setPenWidth(10);
        desk.router->setTool(ToolKind::Text);
        desk.drag({ QPointF(60, 120) });
        TextBox *box = desk.textBox();
        QTest::keyClicks(box, "HIH");
        QCOMPARE(box->font().pixelSize(), TextTool::pixelSizeFor(10));
        // The box's own drawing of the text, on white, against the text put on the picture.
        QImage typed(desk.surface->size(), QImage::Format_RGB32);
        typed.fill(paper);
        // With DrawChildren alone the box's window background is not painted, so the text lies on
        // the white fill. Drawing at the box's own position lines it up with the surface's image.
        box->render(&typed, box->pos(), QRegion(), QWidget::DrawChildren);
        QTest::keyClick(box, Qt::Key_Return);
        const QImage put = desk.shown();
        // Within the box's outline and short of its cursor, after the text.
        const QRect text(box->pos() + QPoint(2, 2),
            QSize(box->fontMetrics().horizontalAdvance("HIH") - 1, box->height() - 4));
        // Pixels are compared only as dark or light, so small differences in edge smoothing mostly
        // drop out. The red ink has a grey value of 92, under 128, and so counts as dark.
        int mismatched = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                mismatched += (qGray(typed.pixel(x, y)) < 128) != (qGray(put.pixel(x, y)) < 128);
        // Without this a blank result could not be told from a matching one. Mismatches must stay
        // below a tenth of the inked pixels.
        QVERIFY(inkedIn(put, text) > 40);
        QVERIFY2(mismatched < inkedIn(put, text) / 10, qPrintable(QString::number(mismatched)));
    }

    void anInputMethodsTextIsTypedAndKept()
    {
        Desk desk;
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        desk.router->setTool(ToolKind::Text);
        desk.drag({ QPointF(100, 100) });
        TextBox *box = desk.textBox();
        // The first event only shows "ni" as text being composed; the second commits the final
        // characters and ends the composition, so "ni" must not remain in text().
        QInputMethodEvent composing(QStringLiteral("ni"), {});
        QCoreApplication::sendEvent(box, &composing);
        // Taken while composing, to check that the box widens for text that is not yet part of
        // text().
        const int composingWidth = box->width();
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("你好"));
        QCoreApplication::sendEvent(box, &committed);
        QCOMPARE(box->text(), QStringLiteral("你好"));
        QVERIFY(composingWidth >= box->fontMetrics().horizontalAdvance("ni"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(inkedIn(desk.shown(), QRect(100, 100, 60, 30)) > 40);
    }

    // The toolkit's line edit keeps 32,767 characters of a paste unless told otherwise.
    void aLongPasteIsKeptWhole()
    {
        Desk desk;
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        desk.router->setTool(ToolKind::Text);
        desk.drag({ QPointF(100, 100) });
        TextBox *box = desk.textBox();
        QString pasted;
        // A repeating alphabet rather than a single letter, so that a piece lost or moved would
        // show in the final comparison as well as in the length.
        for (int i = 0; i < 100000; ++i)
            pasted += QChar(u'a' + i % 26);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), 100000);
        QTest::keyClick(box, Qt::Key_Return);
        // The newest item is last in the list. The cast gives null if it is not a text, which is
        // checked before use.
        const auto *item
            = dynamic_cast<const TextItem *>(desk.surface->document().items().back().get());
        QVERIFY(item);
        QCOMPARE(item->text(), pasted);
    }

    void aPastePastTheLimitKeepsWhatWasThereAndSaysSo()
    {
        Desk desk;
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        desk.router->setTool(ToolKind::Text);
        desk.drag({ QPointF(100, 100) });
        TextBox *box = desk.textBox();
        QTest::keyClicks(box, "kept");
        // The paste alone fills the limit, so with "kept" before it the total is four too many:
        // the typed text stays and the paste loses its last four characters.
        QGuiApplication::clipboard()->setText(QString(TextBox::mostCharacters, QLatin1Char('x')));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(box->text().startsWith(QStringLiteral("kept")));
        QCOMPARE(box->text().size(), TextBox::mostCharacters);
        // The message may appear a little after the key press, so it is waited for.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), TextBox::fullMessage());
    }

    void theMarkerShowsTheToolInUse()
    {
        Desk desk;
        // Grabbed before any tool is chosen, so it shows the marker for the tool the router starts
        // with.
        const QImage pen = desk.marker->grab().toImage();
        desk.router->setTool(ToolKind::Ellipse);
        QCOMPARE(desk.marker->tool(), ToolKind::Ellipse);
        QVERIFY(desk.marker->grab().toImage() != pen);
    }
};

// Supplies main() with an application object, which the widgets need, and runs the slots. The
// include after it is needed because the class with Q_OBJECT is defined in a source file, not a
// header.
QTEST_MAIN(ToolsTest)
#include "test_tools.moc"
