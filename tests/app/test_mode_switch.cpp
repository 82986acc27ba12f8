#include "app/ModeSwitch.h"

#include <QtTest>

using Steps = std::vector<ModeStep>;
Q_DECLARE_METATYPE(Steps)

class ModeSwitchTest : public QObject
{
    Q_OBJECT
private slots:
    void trayToggle_data()
    {
        QTest::addColumn<bool>("drawingWindowVisible");
        QTest::addColumn<Steps>("steps");
        // Switching on writes the caption before the snapshot and shows the tool window last;
        // switching off from the tray keeps the strokes.
        QTest::newRow("off -> on") << false
                                   << Steps { ModeStep::CaptionOn, ModeStep::FreezeScreen,
                                          ModeStep::ShowDrawingWindow, ModeStep::ShowToolWindow };
        QTest::newRow("on -> off") << true
                                   << Steps { ModeStep::HideDrawingWindow, ModeStep::HideToolWindow,
                                          ModeStep::CaptionOffFromTray };
    }

    void trayToggle()
    {
        QFETCH(bool, drawingWindowVisible);
        QFETCH(Steps, steps);
        QCOMPARE(ModeSwitch::trayToggle(drawingWindowVisible), steps);
    }

    void toolWindowSwitch_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Steps>("steps");
        const Steps off { ModeStep::HideDrawingWindow, ModeStep::HideToolWindow,
            ModeStep::CaptionOffFromToolWindow, ModeStep::ClearDrawing };
        QTest::newRow("at start") << QStringLiteral("关闭写字") << off;
        QTest::newRow("after switching on") << QStringLiteral("关闭写字 ") << off;
        QTest::newRow("tray switched off, trailing space") << QStringLiteral("写字 ") << off;
        QTest::newRow("exactly 写字: show again, no new picture")
            << QStringLiteral("写字") << Steps { ModeStep::ShowDrawingWindow, ModeStep::CaptionOn };
        QTest::newRow("leading space is not a match") << QStringLiteral(" 写字") << off;
    }

    void toolWindowSwitch()
    {
        QFETCH(QString, caption);
        QFETCH(Steps, steps);
        QCOMPARE(ModeSwitch::toolWindowSwitch(caption), steps);
    }

    void captionsAreExact()
    {
        QCOMPARE(ModeSwitch::captionFor(ModeStep::CaptionOn), QStringLiteral("关闭写字 "));
        QCOMPARE(ModeSwitch::captionFor(ModeStep::CaptionOffFromTray), QStringLiteral("写字 "));
        QCOMPARE(
            ModeSwitch::captionFor(ModeStep::CaptionOffFromToolWindow), QStringLiteral("写字"));
        QCOMPARE(ModeSwitch::captionAtStart, QStringLiteral("关闭写字"));
    }
};

QTEST_MAIN(ModeSwitchTest)
#include "test_mode_switch.moc"
