// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Canvas.h"
#include "surface/Document.h"
#include "surface/FadingInk.h"
#include "surface/Shape.h"

#include <QtTest>

namespace {

std::shared_ptr<const Item> line(int y)
{
    return std::make_shared<Shape>(Shape::Kind::Line, QLineF(20, y, 300, y), QColor(Qt::red), 5);
}

} // namespace

// Ink that goes by itself: the group drawn while it is on leaves the drawing together, a few
// seconds after its last item, as one step that undo brings back.
class FadingInkTest : public QObject
{
    Q_OBJECT
private slots:
    void withdrawTakesSomeItemsAwayAsOneStep()
    {
        Document document;
        document.setSize(QSize(320, 240), 1);
        const auto kept = line(40), goneA = line(80), goneB = line(120);
        document.add(kept);
        const QImage onlyKept = document.render(QRect(0, 0, 320, 240));
        document.add(goneA);
        document.add(goneB);
        const QImage all = document.render(QRect(0, 0, 320, 240));
        document.withdraw({ goneA, goneB });
        QCOMPARE(document.items().size(), size_t(1));
        QCOMPARE(document.render(QRect(0, 0, 320, 240)), onlyKept);
        document.undo();
        QCOMPARE(document.render(QRect(0, 0, 320, 240)), all);
        document.redo();
        QCOMPARE(document.render(QRect(0, 0, 320, 240)), onlyKept);
        // Items no longer on the drawing are no step.
        const int steps = document.history().count();
        document.withdraw({ goneA });
        QCOMPARE(document.history().count(), steps);
        // Undone twice more, the earlier items come off in their own steps, exactly.
        document.undo();
        document.undo();
        document.undo();
        QCOMPARE(document.render(QRect(0, 0, 320, 240)), onlyKept);
    }

    void whatIsDrawnWhileOnFadesTogether()
    {
        Canvas surface;
        surface.resize(320, 240);
        Document &document = surface.document();
        document.setSize(QSize(320, 240), 1);
        const auto before = line(30);
        document.add(before);
        FadingInk ink(surface);
        ink.setOn(true);
        document.add(line(60));
        document.add(line(90));
        QCOMPARE(ink.group().size(), size_t(2));
        ink.fadeNow();
        // What was there before fading ink was switched on stays.
        QCOMPARE(document.items().size(), size_t(1));
        QCOMPARE(document.items().front(), before);
        // Ctrl+Z brings the group back, to stay.
        document.undo();
        QCOMPARE(document.items().size(), size_t(3));
        QVERIFY(ink.group().empty());
        ink.fadeNow();
        QCOMPARE(document.items().size(), size_t(3));
        // Switched off, what is drawn stays.
        ink.setOn(false);
        document.add(line(120));
        QVERIFY(ink.group().empty());
    }

    void theGroupStaysUntilAWhileAfterItsLastItem()
    {
        Canvas surface;
        surface.resize(320, 240);
        Document &document = surface.document();
        document.setSize(QSize(320, 240), 1);
        FadingInk ink(surface);
        ink.setOn(true);
        document.add(line(60));
        QTest::qWait(FadingInk::stayMs / 2);
        document.add(line(90));
        // The first is not gone when its own time is up: the group waits for its last.
        QTest::qWait(FadingInk::stayMs / 2 + 300);
        QCOMPARE(document.items().size(), size_t(2));
        QTRY_COMPARE_WITH_TIMEOUT(document.items().size(), size_t(0), FadingInk::stayMs * 2);
        QCOMPARE(document.history().count(), 3);
    }
};

QTEST_MAIN(FadingInkTest)
#include "test_fading_ink.moc"
