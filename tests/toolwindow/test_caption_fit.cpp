// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolwindow/CaptionFit.h"

#include <QtTest>

using Captions = QList<CaptionFit::Caption>;
// addColumn and QFETCH pass values by their meta type, so the list has to be declared as one
// before the class uses it.
Q_DECLARE_METATYPE(Captions)

// How much larger the tool window is drawn for a font and its captions.
class CaptionFitTest : public QObject
{
    Q_OBJECT
private slots:
    void scale_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<Captions>("captions");
        QTest::addColumn<double>("scale");
        // Each entry is a caption's size followed by the room it has. Both fit here, so only the
        // font can ask for a larger scale.
        const Captions fitting { { { 72, 14 }, { 84, 23 } }, { { 48, 14 }, { 84, 16 } } };
        QTest::newRow("the designed font") << 9.0 << -1.0 << fitting << 1.0;
        QTest::newRow("a smaller font never shrinks it") << 7.0 << -1.0 << fitting << 1.0;
        // 13.5 / 9 = 1.5, with 9 points as the design's size.
        QTest::newRow("a larger font") << 13.5 << -1.0 << fitting << 1.5;
        // Qt reports -1 for the unit a font was not given in. Here 18 / 12 = 1.5, so 12 pixels
        // count as the designed size.
        QTest::newRow("a font given in pixels") << -1.0 << 18.0 << fitting << 1.5;
        // 126 / 84 = 1.5 from the width alone; the height of 14 fits into 23.
        QTest::newRow("a caption too wide")
            << 9.0 << -1.0 << Captions { { { 126, 14 }, { 84, 23 } } } << 1.5;
        QTest::newRow("a title too tall for its room")
            << 9.0 << -1.0 << Captions { { { 40, 21 }, { 84, 14 } } } << 1.5;
        // The font asks for 11 / 9, about 1.22, and the captions for 168 / 84 = 2 and 28 / 14 = 2.
        // The needs are not multiplied.
        QTest::newRow("the largest need wins")
            << 11.0 << -1.0 << Captions { { { 168, 14 }, { 84, 23 } }, { { 40, 28 }, { 84, 14 } } }
            << 2.0;
        // Dividing by a room of 0 gives no usable scale, so such an entry has to be left out.
        QTest::newRow("a control without room counts for nothing")
            << 9.0 << -1.0 << Captions { { { 40, 14 }, { 0, 0 } } } << 1.0;
    }

    void scale()
    {
        QFETCH(double, points);
        QFETCH(double, pixels);
        QFETCH(Captions, captions);
        QFETCH(double, scale);
        QCOMPARE(CaptionFit::scale(points, pixels, captions), scale);
    }
};

QTEST_GUILESS_MAIN(CaptionFitTest)
#include "test_caption_fit.moc"
