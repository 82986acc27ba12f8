// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/Badge.h"
#include "surface/BadgeTool.h"
#include "surface/Document.h"
#include "surface/PenSettings.h"

#include <QPainter>
#include <QtTest>

namespace {

// The numbers of the badges on the drawing, in their order.
QList<int> numbers(const Document &document)
{
    QList<int> found;
    for (const auto &item : document.items())
        if (const auto *badge = dynamic_cast<const Badge *>(item.get()))
            found << badge->number();
    return found;
}

} // namespace

// Numbered steps: the next number, its colour on the disc, and what undo and a wipe do to the
// numbering.
class BadgeTest : public QObject
{
    Q_OBJECT
private slots:
    void theNextNumberFollowsTheHighest_data()
    {
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<int>("next");
        QTest::newRow("none yet") << QList<int> {} << 1;
        QTest::newRow("one, two, three") << QList<int> { 1, 2, 3 } << 4;
        QTest::newRow("a gap where one was erased") << QList<int> { 1, 3 } << 4;
        QTest::newRow("out of order") << QList<int> { 5, 2 } << 6;
    }

    void theNextNumberFollowsTheHighest()
    {
        QFETCH(QList<int>, present);
        QFETCH(int, next);
        std::vector<std::shared_ptr<const Item>> items;
        for (const int number : present)
            items.push_back(std::make_shared<Badge>(QPointF(10, 10), 12, Qt::red, number));
        QCOMPARE(Badge::nextNumber(items), next);
    }

    void theNumberStandsOutOnTheDisc_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("digits");
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("red") << QColor(230, 40, 40) << QColor(Qt::white);
        QTest::newRow("blue") << QColor(20, 80, 230) << QColor(Qt::white);
        QTest::newRow("yellow") << QColor(250, 210, 0) << QColor(Qt::black);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    }

    void theNumberStandsOutOnTheDisc()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, digits);
        QCOMPARE(Badge::numberColour(fill), digits);
        // On the drawn disc: the middle shows the fill, and the digit's colour is there too.
        QImage drawn(60, 60, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        Badge(QPointF(30, 30), 20, fill, 7).paint(painter);
        painter.end();
        QCOMPARE(drawn.pixelColor(30, 14), fill);
        bool digitShown = false;
        for (int x = 20; x < 40 && !digitShown; ++x)
            for (int y = 20; y < 40 && !digitShown; ++y)
                digitShown = drawn.pixelColor(x, y) == digits;
        QVERIFY(digitShown);
        QCOMPARE(drawn.pixelColor(3, 3).alpha(), 0);
    }

    // Each press one step; undo takes the last back and gives its number back; a wipe starts
    // again at 1.
    void undoAndClearGiveNumbersBack()
    {
        Document document;
        document.setSize(QSize(400, 300), 1);
        PenSettings pen;
        BadgeTool tool(document, pen);
        for (const QPointF at : { QPointF(50, 50), QPointF(100, 50), QPointF(150, 50) })
            tool.press({ at });
        QCOMPARE(numbers(document), QList<int>({ 1, 2, 3 }));
        document.undo();
        QCOMPARE(numbers(document), QList<int>({ 1, 2 }));
        tool.press({ QPointF(200, 50) });
        QCOMPARE(numbers(document), QList<int>({ 1, 2, 3 }));
        document.clear();
        tool.press({ QPointF(60, 120) });
        QCOMPARE(numbers(document), QList<int>({ 1 }));
        // The clear undone brings the old ones back, and the numbering goes on after them.
        document.undo();
        document.undo();
        QCOMPARE(numbers(document), QList<int>({ 1, 2, 3 }));
        tool.press({ QPointF(60, 120) });
        QCOMPARE(numbers(document).last(), 4);
    }

    void theDiscGrowsWithThePen()
    {
        QVERIFY(Badge::radiusFor(1) < Badge::radiusFor(5));
        QVERIFY(Badge::radiusFor(5) < Badge::radiusFor(30));
        QCOMPARE(Badge::radiusFor(99), Badge::radiusFor(30));
    }
};

QTEST_MAIN(BadgeTest)
#include "test_badge.moc"
