// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandActions.h"
#include "surface/PenSettings.h"
#include "toolwindow/ColourPicker.h"
#include "toolwindow/ControlAccessibility.h"
#include "toolwindow/PressLabel.h"
#include "toolwindow/ToolStrip.h"
#include "toolwindow/ToolWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QSlider>
#include <QtTest>

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The controls a user acts on, in the order Tab visits them.
const QStringList toolWindowControls { "滑块条1", "颜色选择", "透明标签1", "按钮10", "按钮3",
    "按钮1", "按钮2" };

} // namespace

// Screen readers and the keyboard reach every control of the tool window and the strip.
class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installControlAccessibility(); }

    void everyControlHasANameAndARole()
    {
        PenSettings pen;
        QWidget owner;
        ToolWindow window(pen, &owner);
        window.setSwitchCaption(QStringLiteral("写字"));
        for (const QString &name : toolWindowControls + QStringList { "画板1" }) {
            auto *control = window.findChild<QWidget *>(name);
            QVERIFY2(control, qPrintable(name));
            QAccessibleInterface *face = accessible(control);
            QVERIFY2(face && !face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(name));
            QVERIFY2(face->role() != QAccessible::Client && face->role() != QAccessible::NoRole,
                qPrintable(name));
        }
        // What used to read as a filler and a caption are buttons, with a press action.
        for (const char *name : { "颜色选择", "透明标签1" }) {
            QAccessibleInterface *face = accessible(window.findChild<QWidget *>(name));
            QCOMPARE(face->role(), QAccessible::Button);
            QVERIFY(face->actionInterface());
            QVERIFY(face->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        QCOMPARE(accessible(window.findChild<QWidget *>("颜色选择"))->text(QAccessible::Name),
            QStringLiteral("画笔颜色"));
        QCOMPARE(accessible(window.findChild<QWidget *>("透明标签1"))->text(QAccessible::Name),
            QStringLiteral("屏幕截图"));

        const CommandActions actions = CommandActions::create(&owner);
        ToolStrip strip(actions.tools, &owner);
        const auto buttons = strip.findChildren<QAbstractButton *>();
        QCOMPARE(buttons.size(), actions.tools.size());
        for (QAbstractButton *button : buttons) {
            QAccessibleInterface *face = accessible(button);
            QVERIFY(!face->text(QAccessible::Name).isEmpty());
            // The description names the key.
            QVERIFY2(face->text(QAccessible::Description).contains('('),
                qPrintable(face->text(QAccessible::Description)));
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
        }
    }

    // The screenshot caption acts on Space and Enter as on a click, and on the reader's press.
    void theScreenshotCaptionIsAButton()
    {
        PenSettings pen;
        QWidget owner;
        ToolWindow window(pen, &owner);
        auto *caption = window.findChild<PressLabel *>("透明标签1");
        QVERIFY(caption->focusPolicy() & Qt::TabFocus);
        QSignalSpy pressed(&window, &ToolWindow::screenshotLabelPressed);
        QTest::keyClick(caption, Qt::Key_Space);
        QTest::keyClick(caption, Qt::Key_Return);
        QTest::keyClick(caption, Qt::Key_Enter);
        QTest::keyClick(caption, Qt::Key_A);
        QCOMPARE(pressed.count(), 3);
        accessible(caption)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pressed.count(), 4);
    }

    // Tab visits the controls in their order; past the last, or before the first, the keyboard
    // goes on to the next window.
    void tabGoesThroughTheControlsAndOn()
    {
        PenSettings pen;
        ToolWindow window(pen, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy leaves(&window, &ToolWindow::keyboardLeaves);
        window.takeKeyboard(true);
        QStringList visited;
        for (int i = 0; i < toolWindowControls.size(); ++i) {
            QTRY_VERIFY(window.focusWidget());
            visited << window.focusWidget()->objectName();
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, toolWindowControls);
        QCOMPARE(leaves.count(), 1);
        QCOMPARE(leaves.first().first().toBool(), true);
        window.takeKeyboard(false);
        QTRY_COMPARE(window.focusWidget()->objectName(), toolWindowControls.last());
        window.findChild<QWidget *>(toolWindowControls.first())->setFocus();
        QTest::keyClick(window.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(leaves.count(), 2);
        QCOMPARE(leaves.last().first().toBool(), false);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
